// The command dialogue of a whole session against a server the test plays
// over loopback: the replies as the server reads them, the registration
// record, the wizard, messages, split commands and the session's ends.

#include "Varlok/CRegKey.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/registration/PlaceholderRecord.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace session_testing;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kSerialText = "C001 00042";

class CommandDialogueTest : public SessionFixture {
protected:
    // Ends the session the way a server that closes does, and gives its result.
    std::optional<LONG> closeAndReport() {
        server->close();
        const auto result = reportedResult();
        EXPECT_EQ(finishSession(), 1u);
        return result;
    }

    // Writes a record under the value name kSerialText and keeps a copy in stored for comparison.
    // The serial takes bytes 0 to 9, the time bytes 12 and 13 with the low byte first, the owner's
    // name bytes 20 to 29. 0x1234 becomes 34 12; only the low 16 bits of registeredAt are kept, so
    // a value such as 0x10000 would be stored as zero.
    void storeRegistration(DWORD registeredAt) {
        RegistrationRecord record{};
        std::copy_n(kSerialText, 10, record.begin());
        record[12] = static_cast<BYTE>(registeredAt);
        record[13] = static_cast<BYTE>(registeredAt >> 8);
        std::copy_n("Jane Owner", 10, record.begin() + 20);
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kRegistrationKey, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(key.SetValue(record.data(), static_cast<DWORD>(record.size()), kSerialText), 0);
        stored = record;
    }

    RegistrationRecord stored{};
};

struct CommandCase {
    const char* name;
    std::string sent; // the command, its body and any bytes before it
    Bytes reply;
    DWORD serialNumber = dwSerialValueInitKTS;
    bool knownDeviceType = true;
};

class CommandReplyTest : public CommandDialogueTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandReplyTest, TheServerReadsTheReply) {
    const CommandCase& command = GetParam();
    dialog->serialNumber = command.serialNumber;
    if (!command.knownDeviceType)
        dialog->location.reset();
    dialog->details.dwFirmwareMajor = 3;
    dialog->details.dwFirmwareMinor = 4;
    startSession();
    EXPECT_EQ(exchange(command.sent, command.reply.size()), command.reply);
    EXPECT_EQ(closeAndReport(), -1);
}

// Some cases send more than a command name, to show how many bytes belong to it. VER takes 275
// bytes after its name and REG 258; MSG takes 272, here SYN and 269 zeros, so the NEW behind it is
// the next command and the replies join to OKKO. XYZ gets no reply, so only the KO of NEW comes
// back. The KTV text holds zero bytes, so its length is given: 2 for VN, 12 for the padded version
// and 2 for OK make 16.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandReplyTest,
    testing::Values(CommandCase{"Loc", "LOC", {2, 44, 'O', 'K'}},
                    CommandCase{
                        "LocOfAnUnknownDeviceType", "LOC", {0, 0, 'O', 'K'}, dwSerialValueInitKTS, false},
                    CommandCase{"Ver", "VER" + std::string(275, 'v'), bytesOf("OK")},
                    CommandCase{"New", "NEW", bytesOf("KO")},
                    CommandCase{"Ktv", "KTV", bytesOf(std::string_view("VN1.0.0.0\0\0\0\0\0OK", 16))},
                    CommandCase{"Reg", "REG" + std::string(258, 'r'), bytesOf("OK")},
                    CommandCase{"SerWithoutDevice", "SER", {0x20, 0x20, 0x20, 0x20, 'K', 'O'}},
                    CommandCase{"SerOfADevice", "SER", {1, 2, 3, 4, 'O', 'K'}, 0x01020304},
                    CommandCase{"Fir", "FIR", {0, 3, 0, 0, 0, 4, 0, 0, 0, 'O', 'K'}},
                    CommandCase{"UnknownIsIgnored", "XYZNEW", bytesOf("KO")},
                    CommandCase{"MsgBeginningWithSynIsOnlyAText",
                                "MSG" + std::string("SYN") + std::string(269, 0) + "NEW", bytesOf("OKKO")}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(CommandDialogueTest, ACommandSplitAcrossSegmentsIsReadWhole) {
    startSession();
    server->send("LO");
    // Gives the reader time to find LO alone; the two bytes have to be kept until the C completes
    // the command.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(exchange("C", 4), (Bytes{2, 44, 'O', 'K'}));
    EXPECT_EQ(closeAndReport(), -1);
}

// The text fills the 272 bytes that MSG takes; the window's payload is six zero bytes longer, 278
// in all, so it ends in zeros even when the text has none.
TEST_F(CommandDialogueTest, AMessageGoesToTheMainWindowWithSixZerosAfterIt) {
    startSession();
    const std::string text(272, 'm');
    EXPECT_EQ(exchange("MSG" + text, 2), bytesOf("OK"));
    const auto message = windowMessage(WM_UPDATE_MSG);
    ASSERT_TRUE(message && message->payload);
    const auto shown = message->payload->bytes();
    ASSERT_EQ(shown.size(), 278u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown.data()), 272), text);
    EXPECT_THAT(shown.last(6), Each(0));
    EXPECT_EQ(closeAndReport(), -1);
}

// The purchase time is not known beforehand, so the expected record is built from the reply: its
// first ten characters and its time go into DutchPlaceholderRecord(), and the whole record must
// then match. The time itself is checked against clock readings from before and after the
// exchange.
TEST_F(CommandDialogueTest, RinOfADutchUnitIsThePlaceholder) {
    g_dwCountryCode = 1;
    dialog->serialNumber = 0x43000100;
    startSession();
    const std::time_t before = platform::clock().now();
    const Bytes reply = exchange("RIN", 723);
    ASSERT_EQ(reply.size(), 723u);
    RegistrationRecord sent;
    std::copy_n(reply.begin(), sent.size(), sent.begin());
    const std::time_t at = FieldNumber(sent, record_fields::PurchaseDate);
    EXPECT_EQ(sent, DutchPlaceholderRecord(std::string(reinterpret_cast<const char*>(sent.data()), 10), at));
    EXPECT_GE(at, before);
    EXPECT_LE(at, platform::clock().now());
    EXPECT_THAT(std::span(reply).last(3), ElementsAre('O', 'K', '2'));
    EXPECT_EQ(closeAndReport(), -1);
}

struct RegistrationCase {
    const char* name;
    std::optional<DWORD> registeredAt; // none: no record stored
};

class RinTest : public CommandDialogueTest, public testing::WithParamInterface<RegistrationCase> {};

// A record counts as registered only when its time is not zero. 0x1234 brings back the stored
// bytes and OK2; a stored record with time 0 is answered just like a missing one, with 720 bytes
// of FF, then KO and a zero. Both replies are 723 bytes long.
TEST_P(RinTest, SendsTheRecordOnlyWhenRegistered) {
    dialog->serialText = kSerialText;
    dialog->registrationPending = true;
    if (GetParam().registeredAt)
        storeRegistration(*GetParam().registeredAt);
    startSession();
    const Bytes reply = exchange("RIN", 723);
    ASSERT_EQ(reply.size(), 723u);
    const bool registered = GetParam().registeredAt.value_or(0) != 0;
    if (registered) {
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), reply.begin()));
        EXPECT_THAT(std::span(reply).last(3), ElementsAre('O', 'K', '2'));
    } else {
        EXPECT_THAT(std::span(reply).first(720), Each(0xFF));
        EXPECT_THAT(std::span(reply).last(3), ElementsAre('K', 'O', 0));
    }
    EXPECT_EQ(dialog->registrationPending, !registered);
    // Closed here and not through closeAndReport(), because the wait and the expected result
    // depend on the case: where nothing should be reported the whole wait is spent, so it is kept
    // to one second.
    server->close();
    // With the wizard still pending the dialog is not told; BackgroundThread is.
    EXPECT_EQ(reportedResult(registered ? 5s : 1s), registered ? std::optional<LONG>(-1) : std::nullopt);
    EXPECT_TRUE(windowMessage(WM_END_PASSTHROUGH));
    EXPECT_EQ(finishSession(), 1u);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr(registered ? "[ITd] Reg sent: OK dwSz = 723" : "[ITd] No reg: OK dwSz = 723"));
    // The owner's details never reach the log.
    EXPECT_THAT(log, Not(HasSubstr("Jane")));
    // The same four letters as a hex dump would show them.
    EXPECT_THAT(log, Not(HasSubstr("4A 61 6E 65")));
}

INSTANTIATE_TEST_SUITE_P(Registrations, RinTest,
                         testing::Values(RegistrationCase{"NoRecord", std::nullopt},
                                         RegistrationCase{"NotRegistered", 0},
                                         RegistrationCase{"Registered", 0x1234}),
                         [](const testing::TestParamInfo<RegistrationCase>& info) {
                             return std::string(info.param.name);
                         });

struct WizardCase {
    const char* name;
    DWORD countryCode;
    LONG result;
    int wizardStarts;
};

class WizardTest : public CommandDialogueTest, public testing::WithParamInterface<WizardCase> {};

// WIZ is acknowledged with OK in both cases, but country 1 ends with -1 and starts no wizard,
// while 44 ends with 2 and starts one. The test does not close the server: the command itself has
// to end the session, and finishSession() then gives 0.
TEST_P(WizardTest, EndsTheThreadAtOnce) {
    g_dwCountryCode = GetParam().countryCode;
    startSession();
    EXPECT_EQ(exchange("WIZ", 2), bytesOf("OK"));
    EXPECT_EQ(reportedResult(), GetParam().result);
    EXPECT_EQ(finishSession(), 0u);
    EXPECT_EQ(dialog->wizardStarts, GetParam().wizardStarts);
    EXPECT_EQ(g_bServerSessionActive.load(), 0);
    // A running session holds this value at 1, as the silent server test shows; it has to be back
    // at 0.
    EXPECT_EQ(dialog->SyncMemory().GetDwordValue("DonwloadingData", 7), 0u);
    // The port was never handed over: nothing is given back.
    EXPECT_FALSE(windowMessage(WM_END_PASSTHROUGH, 200ms));
}

INSTANTIATE_TEST_SUITE_P(Countries, WizardTest,
                         testing::Values(WizardCase{"Other", 44, 2, 1}, WizardCase{"Dutch", 1, -1, 0}),
                         [](const testing::TestParamInfo<WizardCase>& info) {
                             return std::string(info.param.name);
                         });

// VER needs 275 bytes after its name and gets 100, so the session waits for the rest until it
// gives up. The server stays open, so the end cannot come from a closed connection.
TEST_F(CommandDialogueTest, AVersionBlockThatNeverComesShowsOneBoxAndEnds) {
    startSession();
    server->send("VER" + std::string(100, 'v'));
    EXPECT_EQ(reportedResult(6s), -1);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_THAT(dialog->boxes(), ElementsAre(kNotAnsweringText));
}

TEST_F(CommandDialogueTest, ASilentServerEndsTheSessionAfterTheInternetTimeout) {
    // Two seconds, so that the six allowed below are enough for the session to end by itself.
    program.configuration().InternetTimeout = 2;
    startSession();
    EXPECT_EQ(dialog->SyncMemory().GetDwordValue("DonwloadingData", 7), 1u);
    EXPECT_EQ(reportedResult(6s), -1);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_THAT(dialog->boxes(), ElementsAre(kNotAnsweringText));
    EXPECT_EQ(dialog->SyncMemory().GetDwordValue("DonwloadingData", 7), 0u);
}

// A hostile server: a flood of unknown commands, or of known ones, ends the
// session after a few, with the one box, instead of keeping it for ever.
TEST_F(CommandDialogueTest, AFloodOfUnknownCommandsEndsTheSession) {
    startSession();
    std::string flood;
    // 3000 bytes go out in one send and the server stays open, so the session has to end of its
    // own accord.
    for (int i = 0; i < 1000; ++i)
        flood += "XYZ";
    server->send(flood);
    EXPECT_EQ(reportedResult(6s), -1);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_THAT(dialog->boxes(), ElementsAre(kNotAnsweringText));
}

// NEW is a known command, so the session has to end although it understands what it reads. The
// boxes are not checked here.
TEST_F(CommandDialogueTest, AFloodOfKnownCommandsEndsTheSession) {
    startSession();
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood += "NEW";
    server->send(flood);
    EXPECT_EQ(reportedResult(6s), -1);
    EXPECT_EQ(finishSession(), 1u);
}

class ConnectFailureTest : public CommandDialogueTest, public testing::WithParamInterface<bool> {};

// With the connection type set to a converter the failure is shown in one box; with none it is
// only reported, as 3, and logged. WM_ATT_TO_CONNECT comes in both cases and WM_CONNECTED in
// neither.
TEST_P(ConnectFailureTest, ReportsNoConnectionAndShowsABoxOnlyWithADevice) {
    const bool deviceConnected = GetParam();
    g_ConnectionState.SetType(deviceConnected ? CONNECTION_TYPE_SERIALCONVERTER : CONNECTION_TYPE_NONE);
    startSessionToNobody();
    EXPECT_TRUE(windowMessage(WM_ATT_TO_CONNECT));
    EXPECT_EQ(reportedResult(), 3);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_FALSE(windowMessage(WM_CONNECTED, 100ms));
    EXPECT_EQ(dialog->boxes().size(), deviceConnected ? 1u : 0u);
    if (deviceConnected) {
        EXPECT_THAT(dialog->boxes()[0], HasSubstr(kConnectFailedCaption));
    }
    // 10061 is the Winsock number for a refused connection.
    EXPECT_THAT(takeLog(), HasSubstr("Connection failed: error 10061"));
}

INSTANTIATE_TEST_SUITE_P(DeviceConnected, ConnectFailureTest, testing::Bool());

// A string table whose texts carry conversions of their own: they are not
// taken as formats, the built-in forms are.
TEST_F(CommandDialogueTest, AConnectFailureTextWithOtherConversionsIsNotUsedAsAFormat) {
    // Each line is a number, a tab and a text. Text 231 holds three %s and a %n, which in printf
    // would read further arguments and write through a pointer. The log must show the built-in
    // text with the error number instead, and a note about the arguments.
    testing_support::writeFile(folder.file("KTRESeng.str"),
                               "231\tfailed: %s %s %s %n\n232\tfailed: %s\n233\tcaption\n");
    // Built once the file is written and handed over before the session starts; translations keeps
    // the ownership and program gets the raw pointer.
    translations =
        std::make_unique<CTranslationsManager>(false, folder.path().c_str(), false, nullptr, eLangEnglish);
    program.setTranslationsManager(translations.get());
    startSessionToNobody();
    EXPECT_EQ(reportedResult(), 3);
    EXPECT_EQ(finishSession(), 1u);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("Connection to the server failed: error 10061"));
    EXPECT_THAT(log, HasSubstr("does not take the arguments given"));
}

} // namespace
