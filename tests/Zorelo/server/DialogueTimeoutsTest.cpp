// The command dialogue with its two configured time-outs at their limits,
// on the test's clock: a server that answers at once is answered, whatever
// "InternetTimeout" (each command) and "Timeout" (the MSG text) say.

#include "Zorelo/server/CommandDialogue.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

using namespace session_testing;

constexpr DWORD kTimeouts[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

struct DialogueTimeouts {
    DWORD internetTimeout;
    DWORD timeout;
};

class DialogueTimeoutsTest : public SessionFixture {
protected:
    // One dialogue whose commands all wait on the socket before it starts:
    // NEW, a MSG with its text, SYN. What the server got back.
    Bytes runDialogue(const DialogueTimeouts& timeouts, DialogueEnd& end) {
        program.configuration().InternetTimeout = timeouts.internetTimeout;
        program.configuration().Timeout = timeouts.timeout;
        ServerSession session(*dialog, *translations, program);
        testing_support::LoopbackPeer peer;
        EXPECT_EQ(session.socket.Connect("127.0.0.1", peer.port(), 2s), 0u);
        peer.accept();
        peer.send("NEW" + std::string("MSG") + std::string(272, 'm') + "SYN");
        EXPECT_EQ(platform::net::waitReadable(session.socket.get(), 2s), platform::net::WaitResult::readable);
        end = RunCommandDialogue(session);
        Bytes replies(8);
        const ssize_t n = ::recv(peer.peer(), replies.data(), replies.size(), MSG_DONTWAIT);
        replies.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return replies;
    }

    platform::ManualClock clock{1797318000};
    platform::ScopedClock useClock{clock};
};

TEST_F(DialogueTimeoutsTest, EveryCommandAndTheMessageAreReadWhateverTheTimeouts) {
    for (const DWORD limit : kTimeouts) {
        for (const DialogueTimeouts timeouts : {DialogueTimeouts{limit, 2}, DialogueTimeouts{2, limit}}) {
            DialogueEnd end = DialogueEnd::Failed;
            EXPECT_EQ(runDialogue(timeouts, end), bytesOf("KOOK"))
                << timeouts.internetTimeout << " " << timeouts.timeout;
            EXPECT_EQ(end, DialogueEnd::PassThrough) << timeouts.internetTimeout << " " << timeouts.timeout;
            EXPECT_TRUE(windowMessage(WM_UPDATE_MSG, 0ms));
        }
    }
    EXPECT_TRUE(dialog->boxes().empty());
}

} // namespace
