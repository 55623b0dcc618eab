// The session's routines that nothing calls, as far as they do anything.

#include "Zorelo/server/DormantSessionPieces.h"
#include "Varlok/CRegKey.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "Zorelo/server/SyncInternetSession.h"
#include "common/WindowMessages.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gmock/gmock.h>

#include <sys/socket.h>

namespace {

using namespace session_testing;

class DormantSessionPiecesTest : public SessionFixture {
protected:
    static void storeRegVersion(DWORD version) {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kSyncSettingsKey, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(key.SetValue(version, "Reg"), 0);
    }

    // The major number follows VER at byte 3 and the minor at byte 4.
    static CommandBuffer versionBlock(BYTE major, BYTE minor) {
        CommandBuffer buffer{'V', 'E', 'R', major, minor};
        return buffer;
    }
};

// The stored DWORD holds the major number in its high word and the minor in its low word:
// 0x00020001 is 2.1, older than the 2.3 in the block, so a WM_DOWNLOAD comes with a payload of the
// full buffer size.
TEST_F(DormantSessionPiecesTest, AnOlderRegistryVersionAsksForTheNewerFile) {
    storeRegVersion(0x00020001);
    EXPECT_EQ(UpdateRegVersion(versionBlock(2, 3)), TRUE);
    const auto message = windowMessage(WM_DOWNLOAD, 1s);
    ASSERT_TRUE(message && message->payload);
    EXPECT_EQ(message->payload->bytes().size(), kCommandBufferSize);
}

// The major number decides first: 1.9 is older than the stored 2.3 although 9 is more than 3. The
// routine gives TRUE here as well, so only the missing message tells the cases apart.
TEST_F(DormantSessionPiecesTest, TheSameOrANewerRegistryVersionAsksForNothing) {
    storeRegVersion(0x00020003);
    EXPECT_EQ(UpdateRegVersion(versionBlock(2, 3)), TRUE);
    EXPECT_EQ(UpdateRegVersion(versionBlock(1, 9)), TRUE);
    EXPECT_FALSE(windowMessage(WM_DOWNLOAD, 100ms));
}

TEST_F(DormantSessionPiecesTest, UserLocationsGoFiveBytesAtATime) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const platform::UniqueFd ours(pair[0]);
    const platform::UniqueFd theirs(pair[1]);
    auto upload = std::make_unique<UserLocationUpload>();
    upload->entries = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    upload->socket = ours.get();
    // release() hands the upload over by raw pointer; the test does not free it.
    EXPECT_EQ(SenUsrLoc(upload.release()), 0u);
    BYTE received[10] = {};
    // Waits for both entries, which may arrive in pieces on a stream; the last byte shows that the
    // second entry came through to its end.
    EXPECT_EQ(::recv(theirs.get(), received, sizeof received, MSG_WAITALL), 10);
    EXPECT_EQ(received[9], 10);
}

// Type and head are both needed: clearing the head alone makes the device offline again, with the
// type still set.
TEST_F(DormantSessionPiecesTest, ADeviceIsOfflineUnlessItsHeadIsConnected) {
    g_ConnectionState.SetType(CONNECTION_TYPE_NONE);
    EXPECT_TRUE(IsDeviceOffline());
    g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
    g_ConnectionState.SetHeadConnected();
    EXPECT_FALSE(IsDeviceOffline());
    g_ConnectionState.ClearHeadConnected();
    EXPECT_TRUE(IsDeviceOffline());
    // Global state, put back for the tests that follow.
    g_ConnectionState.SetType(CONNECTION_TYPE_NONE);
}

TEST_F(DormantSessionPiecesTest, TruncatingEmptiesTheMainLog) {
    LogMessage("a line before", TRACE_ERROR);
    TruncateMainLog();
    EXPECT_THAT(program.logText(), testing::Not(testing::HasSubstr("a line before")));
}

// Needs no fixture, since it only reads what the constructor set.
TEST(SyncInternetSessionTest, OpensWithTheSystemsAccessAndTheStatusCallbackOn) {
    const CSyncInternetSession session;
    EXPECT_EQ(session.Agent(), "");
    EXPECT_EQ(session.Context(), 1u);
    EXPECT_EQ(session.AccessType(), platform::net::INTERNET_OPEN_TYPE_PRECONFIG);
    EXPECT_EQ(session.Proxy(), "");
    EXPECT_EQ(session.Flags(), 0u);
    EXPECT_TRUE(session.StatusCallbackEnabled());
}

} // namespace
