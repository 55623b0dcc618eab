// The device commands against a scripted port: the exact frame each one
// sends, the answer it takes, and what it refuses to send.

#include "Zorelo/device/BaudRate.h"
#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DisplayCommands.h"
#include "Zorelo/device/DormantCommands.h"
#include "Zorelo/device/FirmwareUpdate.h"
#include "Zorelo/device/MileageDownload.h"
#include "Zorelo/device/NoticeHook.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/SettingsCommands.h"
#include "Zorelo/device/UserUpdates.h"
#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/UclCodec.h"
#include "platform/serial/SerialPort.h"
#include "tests/Zorelo/device/CheckedAnswer.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TextCount.h"

#include "DatabaseDouble.h"
#include "PortIoFixture.h"
#include "ScriptedPort.h"
#include "tests/records/RealSettingsBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <sys/socket.h>
#include <unistd.h>

using device_testing::checkedAnswer;
using device_testing::ScriptedPort;
using testing::HasSubstr;
using testing::Not;
using testing_support::occurrences;

namespace {

using Bytes = std::vector<BYTE>;

// Steps by three characters, two digits and a separator. The condition at + 1 < size lets the last
// pair stand without a trailing space, and empty text gives no bytes.
Bytes hexBytes(const std::string& text) {
    Bytes bytes;
    for (std::size_t at = 0; at + 1 < text.size(); at += 3)
        bytes.push_back(static_cast<BYTE>(std::stoul(text.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The acknowledgement of device type 0 and the end byte; most commands below are sent for that
// type.
const Bytes kAck = {0xBB, 0xFF};

// The context refers to the port and the run flag of the same fixture, so a test can queue answers
// or lower the flag after the context is built and the command will see it.
class DeviceCommandsTest : public device_testing::PortIoFixture {
protected:
    ScriptedPort port;
    RunFlag canRun{TRUE};
    SendContext context{"caller", port.port(), "ttyTEST", 2, &canRun, 5, 15};
};

// One command with its arguments already bound. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct CommandCase {
    const char* name;
    std::function<bool(const SendContext&)> send;
    const char* frame;
};

class AcknowledgedCommandTest : public DeviceCommandsTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(AcknowledgedCommandTest, SendsItsFrameAndTakesTheAcknowledgement) {
    port.send(kAck);
    EXPECT_TRUE(GetParam().send(context));
    // Compares the whole list of writes, so an additional write fails the test just as a wrong
    // byte does.
    EXPECT_EQ(port.writes(), std::vector<Bytes>{hexBytes(GetParam().frame)});
}

TEST_P(AcknowledgedCommandTest, FailsWhenTheDeviceStaysSilent) {
    // Long enough to cover both attempts; a shorter silence could let the second one end
    // differently.
    port.silence(12);
    EXPECT_FALSE(GetParam().send(context));
    EXPECT_EQ(port.writes().size(), 2u) << "written within the retry count";
}

// A frame is the code three times, a 16-bit length, the payload, its checksum and FF FF. The
// length counts the payload and the two checksum bytes, and the checksum is the sum of the bytes
// plus their number. SetProgress 40 has the payload 28, so the length is 03 00 and the checksum 28
// + 1 = 29 00. Without payload the length is zero and the checksum is left out. Numbers go low
// byte first: 1.5f is 3F C00000 and is sent as 00 00 C0 3F.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, AcknowledgedCommandTest,
    testing::Values(
        CommandCase{"KeepAlive", [](const SendContext& c) { return KeepAlive(0, c); },
                    "10 10 10 00 00 FF FF"},
        CommandCase{"EndCommunication", [](const SendContext& c) { return EndCommunication(0, c); },
                    "0B 0B 0B 00 00 FF FF"},
        CommandCase{"SetProgress", [](const SendContext& c) { return SetProgress(0, 40, c); },
                    "1E 1E 1E 03 00 28 29 00 FF FF"},
        CommandCase{"DeleteLocation", [](const SendContext& c) { return DeleteLocation(0, 0x12, c); },
                    "03 03 03 06 00 12 00 00 00 16 00 FF FF"},
        CommandCase{"DeleteDatabase", [](const SendContext& c) { return DeleteDatabase(0, c); },
                    "08 08 08 00 00 FF FF"},
        CommandCase{"SetDevSerialNumber",
                    [](const SendContext& c) { return SetDevSerialNumber(0, 0x12345678, c); },
                    "0E 0E 0E 06 00 78 56 34 12 18 01 FF FF"},
        CommandCase{"SetOdoValue", [](const SendContext& c) { return SetOdoValue(0, 1.5f, c); },
                    "1D 1D 1D 06 00 00 00 C0 3F 03 01 FF FF"},
        CommandCase{"CmdPlay", [](const SendContext& c) { return CmdPlay(0, 0x0102, c); },
                    "11 11 11 04 00 02 01 05 00 FF FF"},
        CommandCase{"CmdRecord", [](const SendContext& c) { return CmdRecord(0, 7, c); },
                    "12 12 12 04 00 07 00 09 00 FF FF"},
        CommandCase{"CmdStop", [](const SendContext& c) { return CmdStop(0, c); }, "13 13 13 00 00 FF FF"},
        CommandCase{"SetPcReceiveDataParameters",
                    [](const SendContext& c) { return SetPcReceiveDataParameters(0, 1024, 500, c); },
                    "29 29 29 0A 00 00 04 00 00 F4 01 00 00 01 01 FF FF"},
        CommandCase{"StartProgramFirmware", [](const SendContext& c) { return StartProgramFirmware(0, c); },
                    "1F 1F 1F 00 00 FF FF"},
        CommandCase{"EndProgramFirmware", [](const SendContext& c) { return EndProgramFirmware(0, c); },
                    "21 21 21 00 00 FF FF"},
        CommandCase{"DisplayTextMessage", [](const SendContext& c) { return DisplayTextMessage(0, "Hi", c); },
                    "27 27 27 04 00 48 69 B3 00 FF FF"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A type without an acknowledgement byte could not confirm the command, so it fails before
// anything reaches the port.
TEST_F(DeviceCommandsTest, ADeviceTypeWithoutAcknowledgementGetsNothing) {
    EXPECT_FALSE(KeepAlive(5, context));
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(DeviceCommandsTest, KeepAliveLogsThePriorityOfItsThread) {
    StoreTraceLevel(TRACE_DEBUG3);
    port.send(kAck);
    ASSERT_TRUE(KeepAlive(0, context));
    EXPECT_THAT(takeLog(), AllOf(HasSubstr("KeepAlive: priority: "), HasSubstr("KeepAlive:scwa")));
}

// The percent value is part of the ident handed down to the sender, so the sender's log lines tell
// which step they belong to.
TEST_F(DeviceCommandsTest, ProgressNamesItsPercentInItsIdent) {
    StoreTraceLevel(TRACE_DEBUG3);
    port.send(kAck);
    ASSERT_TRUE(SetProgress(0, 55, context));
    EXPECT_THAT(takeLog(), HasSubstr("SetProgress:55:scwa"));
}

// The two UTF-8 bytes C3 A9 become the single byte E9, and length and checksum are taken after the
// conversion. Four characters give the length 6 and the sum 1F3 + 4 = 1F7.
TEST_F(DeviceCommandsTest, TextMessagesGoOutInWindows1252) {
    port.send(kAck);
    ASSERT_TRUE(DisplayTextMessage(0, "Caf\xC3\xA9", context));
    EXPECT_EQ(port.writes().front(), hexBytes("27 27 27 06 00 43 61 66 E9 F7 01 FF FF"));
}

// Builds settings answers from a real block: start byte 0x03, 1024 bytes, checksum and end byte,
// 1028 in all. Another end byte gives an answer of the right size and checksum that is still
// refused.
class SettingsCommandsTest : public DeviceCommandsTest {
protected:
    Bytes settingsAnswer(BYTE end = 0xFF) {
        return checkedAnswer(
            0x03, Bytes(device_testing::kRealSettingsBlock.begin(), device_testing::kRealSettingsBlock.end()),
            end);
    }
};

// The repetition covers answers that arrive complete but do not decode. Three bad ones and a good
// one make four writes, so the fourth attempt still counts.
TEST_F(SettingsCommandsTest, ReadsAreAskedForAgainUntilAnAnswerDecodesOnTheFourthAttempt) {
    port.send(settingsAnswer(0xFE))
        .send(settingsAnswer(0xFE))
        .send(settingsAnswer(0xFE))
        .send(settingsAnswer());
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(3, settings, context));
    EXPECT_EQ(port.writes().size(), 4u);
    EXPECT_EQ(port.writes().front(), hexBytes("04 04 04 00 00 FF FF"));
    EXPECT_EQ(settings.SerialNumber, 0x4D07302Au);
    EXPECT_EQ(occurrences(takeLog(), "GetTorvaIISettings (3)"), 3u) << "one event per refused answer";
}

TEST_F(SettingsCommandsTest, ReadsGiveUpAfterFourRefusedAnswers) {
    // One queued answer serves every write, so the test ends because the attempts run out and not
    // because the script does.
    port.send(settingsAnswer(0xFE)).answerEveryWrite();
    TorvaIISettings settings;
    EXPECT_FALSE(GetTorvaIISettings(3, settings, context));
    EXPECT_EQ(port.writes().size(), 4u);
    // After a failed read the record must not pass for a real one, since the write commands look
    // at whether it holds a device block.
    EXPECT_FALSE(settings.RawMessageValid);
}

// Reads a real record first, as a write needs the block the device sent. The expected block is
// that original with two bytes changed, which also proves that everything else goes back as it
// came.
TEST_F(SettingsCommandsTest, AWriteSendsTheEncodedBlockCompressedWithTheAnswerTimeout) {
    port.send(settingsAnswer());
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(3, settings, context));
    settings.Volume = 9;
    port.send({0xBC, 0xFF});
    ASSERT_TRUE(SetTorvaIISettings(3, settings, WithTimeouts(context, 20, 20)));

    const Bytes& frame = port.writes().back();
    // The request code 5 with the bit 0x80, which marks a compressed payload.
    ASSERT_EQ(frame[0], 0x85);
    const std::size_t length = frame[3] | frame[4] << 8;
    // Three code bytes, two length bytes and two end bytes surround the payload. The checksum is
    // not among them, because it was compressed together with the block.
    ASSERT_EQ(frame.size(), length + 7);
    const auto unpacked = UclDecompress({frame.data() + 5, length}, 2048);
    ASSERT_TRUE(unpacked.ok());
    ASSERT_EQ(unpacked.bytes.size(), 1026u) << "the block and its checksum";
    Bytes expected(device_testing::kRealSettingsBlock.begin(), device_testing::kRealSettingsBlock.end());
    // Byte 8 is the timeout of 20 from the context and byte 12 the new volume. The checksum below
    // is computed over the block with both changes in it.
    expected[8] = 20;
    expected[12] = 9;
    EXPECT_EQ(Bytes(unpacked.bytes.begin(), unpacked.bytes.begin() + 1024), expected);
    const WORD sum = Checksum(expected);
    EXPECT_EQ(unpacked.bytes[1024] | unpacked.bytes[1025] << 8, sum);
}

TEST_F(SettingsCommandsTest, ARecordThatHoldsNoDeviceBlockIsNeverWritten) {
    // A record reset and then refused by the decoder, as after a bad buffer.
    TorvaIISettings settings;
    ResetSettingsRecord(settings);
    EXPECT_FALSE(ConvertMessageToSettings(Bytes(1028, 0), settings));
    // An acknowledgement is waiting, so a block that was sent by mistake would succeed and be
    // noticed. Silence would make the calls fail for another reason.
    port.send({0xBC, 0xFF});
    EXPECT_FALSE(SetTorvaIISettings(3, settings, context));
    EXPECT_FALSE(SetTorvaIISettings2(3, settings, context));
    EXPECT_TRUE(port.writes().empty()) << "a zeroed block would wipe the device's settings";
    EXPECT_THAT(takeLog(),
                HasSubstr("SetTorvaIISettings: no settings block was read from the device - nothing sent"));
}

TEST_F(SettingsCommandsTest, TheSecondWriteVariantTakesOnlyTheTypesOwnAcknowledgement) {
    port.send(settingsAnswer());
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(3, settings, context));
    port.send({0xBC, 0xFF});
    EXPECT_TRUE(SetTorvaIISettings2(3, settings, context));
    // Queued twice, once for each attempt; one wrong answer would merely cause a retry.
    port.send({0xBB, 0xFF}).send({0xBB, 0xFF});
    EXPECT_FALSE(SetTorvaIISettings2(3, settings, context)) << "type 0's acknowledgement for a type 3";
}

// The rate and the code have to agree, as the device is told the code and the port is set to the
// rate. An unknown rate, slower or faster, falls back to 1200 with code 3: both 300 and 230400 do.
TEST_F(DeviceCommandsTest, BaudRatesTheDeviceDoesNotKnowBecome1200) {
    struct Case {
        DWORD asked;
        DWORD rate;
        BYTE code;
    };
    const Case cases[] = {{57600, 57600, 11}, {115200, 115200, 12}, {1200, 1200, 3},  {256000, 256000, 14},
                          {56000, 56000, 10}, {300, 1200, 3},       {230400, 1200, 3}};
    for (const Case& c : cases) {
        const BaudRateChoice choice = ChooseBaudRate(c.asked);
        EXPECT_EQ(choice.rate, c.rate) << c.asked;
        EXPECT_EQ(choice.code, c.code) << c.asked;
    }
}

// The call reports success although nothing was changed, so callers cannot take true as proof of a
// new rate on such a port.
TEST_F(DeviceCommandsTest, ABaudRateChangeOverAPortThatIsNoSerialPortSendsNothing) {
    EXPECT_TRUE(ChangeBaudRate(0, 115200, context));
    EXPECT_TRUE(port.writes().empty());
}

// The device takes the request, but the PC's end is a socket under the
// serial port: its rate cannot be read, so the switch is not claimed.
TEST_F(DeviceCommandsTest, ABaudRateChangeFailsWhenThePortsStateCannotBeRead) {
    // A pseudo terminal is needed for the opening, which expects a serial device. The socket takes
    // its place afterwards.
    testing_support::PseudoTerminal terminal;
    HANDLE serial = OpenComPort("test", DevicePortConfig(terminal.slavePath()));
    ASSERT_NE(serial, INVALID_HANDLE_VALUE);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const platform::UniqueFd device(ends[1]);
    // Puts the socket under the descriptor number the port object already holds, so the handle
    // stays valid while reads and writes go to the socket pair. The original number can then be
    // closed, because the duplicate keeps that end open.
    ASSERT_EQ(dup2(ends[0], ComPortFromHandle(serial)->descriptor()),
              ComPortFromHandle(serial)->descriptor());
    ::close(ends[0]);
    // The acknowledgement is written before the request is made. The test runs in one thread, so
    // nobody could answer while ChangeBaudRate waits; the socket holds the bytes until then.
    ASSERT_EQ(::write(device.get(), kAck.data(), kAck.size()), static_cast<ssize_t>(kAck.size()));
    (void)takeLog();

    // Uses the real port functions, including the one that sets the rate. The scripted port cannot
    // reach the step under test.
    const PortFunctions functions{
        .pReadFnc = TorvaIIReadFile, .pWriteFnc = TorvaIIWriteFile, .pRateFnc = SetComPortRate};
    const SendContext serialContext{"caller", {serial, functions}, "ttyTEST", 2, &canRun, 5, 15};
    EXPECT_FALSE(ChangeBaudRate(0, 115200, serialContext));
    Bytes request(32);
    // Does not wait, so a missing request shows up as a failed comparison instead of a hanging
    // test. The result -1 is raised to 0 before the resize.
    const ssize_t got = ::recv(device.get(), request.data(), request.size(), MSG_DONTWAIT);
    request.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    // The payload 0C is code 12, the one for 115200.
    EXPECT_EQ(request, hexBytes("1B 1B 1B 03 00 0C 0D 00 FF FF")) << "the device was asked";
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("ChangeBaudRate: cannot read the port state"));
    EXPECT_THAT(log, Not(HasSubstr("port switched")));
    (void)CloseComPort("test", serial);
}

// Supplies pictures and unpacks the frames sent for them. The packet size of 64 is small enough to
// force even a small picture into several chunks.
class DisplayMessageTest : public DeviceCommandsTest {
protected:
    DisplayMessageTest() { details.dwPacketSize = 64; }

    // W x H with every row filled with its own number.
    static Bytes picture(DWORD width, DWORD height, std::size_t missing = 0) {
        // Width and height are 32-bit values, low byte first; the upper halves stay zero here. A
        // row takes (width + 7) / 8 bytes, so 64 pixels take 8 bytes and 65 would take 9. The last
        // argument cuts bytes off the end to make a picture shorter than its header says.
        Bytes bytes = {static_cast<BYTE>(width),  static_cast<BYTE>(width >> 8),  0, 0,
                       static_cast<BYTE>(height), static_cast<BYTE>(height >> 8), 0, 0};
        for (DWORD row = 0; row < height; ++row)
            bytes.insert(bytes.end(), (width + 7) / 8, static_cast<BYTE>(row));
        bytes.resize(bytes.size() - missing);
        return bytes;
    }

    // The payload of a compressed or plain chunk frame.
    static Bytes chunkOf(const Bytes& frame) {
        // In a plain frame the length includes the checksum, so two bytes are taken off it. In a
        // compressed one the checksum comes out of the unpacking and is dropped from the end
        // there. Either way the chunk itself is left.
        const std::size_t length = frame[3] | frame[4] << 8;
        if ((frame[0] & 0x80) == 0)
            return Bytes(frame.begin() + 5, frame.begin() + 5 + static_cast<std::ptrdiff_t>(length) - 2);
        const auto unpacked = UclDecompress({frame.data() + 5, length}, 4096);
        return Bytes(unpacked.bytes.begin(), unpacked.bytes.end() - 2);
    }

    DevDetails details;
};

// A row has 8 bytes, a chunk starts with 4 bytes and the frame adds 9. Six rows make 4 + 48 + 9 =
// 61 bytes and seven would make 69, so 20 rows go as 6, 6, 6 and 2.
TEST_F(DisplayMessageTest, RowsGoInChunksThatStayBelowThePacketSize) {
    port.send(kAck).answerEveryWrite();
    ASSERT_TRUE(DisplayMessage(0, details, picture(64, 20), context));
    ASSERT_EQ(port.writes().size(), 4u);
    const BYTE rowCounts[] = {6, 6, 6, 2};
    const BYTE positions[] = {90, 96, 102, 108};
    BYTE firstRow = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Bytes& frame = port.writes()[i];
        // The upper two bits are flags such as compression and may differ between chunks, so the
        // code is compared without them.
        EXPECT_EQ(frame[0] & 0x3F, 15);
        EXPECT_LE(frame.size(), 64u);
        const Bytes chunk = chunkOf(frame);
        ASSERT_EQ(chunk.size(), 4u + 8u * rowCounts[i]);
        EXPECT_EQ(chunk[0], 96) << "centred: 128 - 64 / 2";
        EXPECT_EQ(chunk[1], positions[i]);
        EXPECT_EQ(chunk[2], 64);
        EXPECT_EQ(chunk[3], rowCounts[i]);
        // Rows are filled with their own number, so the first and last data bytes show that no row
        // was lost, repeated or moved between chunks.
        EXPECT_EQ(chunk[4], firstRow);
        EXPECT_EQ(chunk.back(), firstRow + rowCounts[i] - 1);
        firstRow = static_cast<BYTE>(firstRow + rowCounts[i]);
    }
}

// 0xCC is the acknowledgement of another type and counts as none. The first chunk takes one write
// and the second uses both attempts; the remaining two chunks are not sent.
TEST_F(DisplayMessageTest, StopsAtTheFirstChunkNotAcknowledged) {
    port.send(kAck).send({0xCC, 0xFF}).send({0xCC, 0xFF});
    EXPECT_FALSE(DisplayMessage(0, details, picture(64, 20), context));
    EXPECT_EQ(port.writes().size(), 3u);
}

TEST_F(DisplayMessageTest, PicturesThatCannotBeSentWholeAreRefused) {
    struct Case {
        const char* what;
        Bytes picture;
        DWORD packetSize;
    };
    // The widest case has 424 pixels, or 53 bytes a row; with 4 chunk bytes and 9 frame bytes it
    // needs 66, more than the packet size, and a row is not split. The case of missing rows lacks
    // just one byte.
    const Case cases[] = {
        {"packet size below 12", picture(8, 2), 11},
        {"rows missing", picture(64, 20, 1), 64},
        {"no header", Bytes(7, 0), 64},
        {"a row wider than a chunk", picture(8 * 53, 1), 64},
    };
    for (const Case& c : cases) {
        details.dwPacketSize = c.packetSize;
        EXPECT_FALSE(DisplayMessage(0, details, c.picture, context)) << c.what;
    }
    EXPECT_TRUE(port.writes().empty());
    details.dwPacketSize = 64;
    // A picture of no rows is a success with nothing to send. No answer is queued, so a chunk sent
    // here would go unacknowledged.
    EXPECT_TRUE(DisplayMessage(0, details, picture(64, 0), context)) << "nothing to show";
}

// Message 3 becomes 8 for selector -1 and 10 for selector 3, but stays 3 for selector 2. Messages
// 1 and 5 keep their number whatever the selector is in these cases.
TEST_F(DeviceCommandsTest, StoredMessagesThreeAndFourHaveAPictureOfTheirOwnPerSelector) {
    struct Case {
        DWORD message;
        int selector;
        DWORD shown;
    };
    const Case cases[] = {{3, -1, 8}, {4, 0, 9}, {3, 3, 10}, {4, 3, 11}, {1, 3, 1}, {3, 2, 3}, {5, -1, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(StoredMessageShown(c.message, c.selector), c.shown) << c.message << "/" << c.selector;
}

TEST_F(DeviceCommandsTest, ADeviceWithAPictureOfItsOwnIsNotShownItsCountrys) {
    device_testing::DatabaseDouble database;
    // Three bytes count as a picture of the device's own. The call then succeeds without a write,
    // and the country's picture is not sent.
    database.deviceMessage = Bytes{1, 2, 3};
    // The smallest complete picture: width 8, height 1 and a single row byte.
    database.countryMessages[44] = Bytes{8, 0, 0, 0, 1, 0, 0, 0, 0xAA};
    DevDetails details;
    details.dwPacketSize = 64;
    EXPECT_TRUE(DisplayDeviceMessage(0, details, 44, database, context));
    EXPECT_TRUE(port.writes().empty());

    // A single byte does not count as a picture, so the one for country 44 is sent. Country 45 has
    // no entry, and the call fails.
    database.deviceMessage = Bytes{1};
    port.send(kAck);
    EXPECT_TRUE(DisplayDeviceMessage(0, details, 44, database, context));
    EXPECT_EQ(port.writes().size(), 1u);
    EXPECT_FALSE(DisplayDeviceMessage(0, details, 45, database, context)) << "no picture for that country";
}

TEST_F(DeviceCommandsTest, RunTestAsksOnlyForTheTestsTheTypeHas) {
    // The result is the byte between the start byte and the end byte.
    port.send({0x0B, 0x2A, 0xFF});
    EXPECT_EQ(RunTest(3, 8, context), 0x2A);
    EXPECT_EQ(port.writes().front(), hexBytes("26 26 26 03 00 08 09 00 FF FF"));
    EXPECT_EQ(RunTest(3, 4, context), 0) << "type 3 has no test 4";
    EXPECT_EQ(RunTest(6, 1, context), 0);
    // Still the write of the first call: an unsupported test returns 0 without asking. A zero
    // alone does not tell whether a test was run.
    EXPECT_EQ(port.writes().size(), 1u);
}

TEST_F(DeviceCommandsTest, AcknowledgementBytesByDeviceType) {
    // Zero stands for a type without an acknowledgement, here 4, 5 and 7; the senders write
    // nothing to such a device.
    const BYTE expected[] = {0xBB, 0xCC, 0xDD, 0xBC, 0, 0, 0xBE, 0};
    for (DWORD type = 0; type < 8; ++type)
        EXPECT_EQ(GetAckByteForDeviceType(type), expected[type]) << type;
}

// The fields take 1 + 4 + 4 + 1 + 1 = 11 bytes, and a zero fills the twelfth. The 32-bit values go
// low byte first, so 0x05040302 becomes 02 03 04 05. With room for 11 the call fails but still
// reports the 12 it needs.
TEST(PackEntryTest, PacksTwelveBytesWhenThereIsRoom) {
    const Entry14 entry{0x01, 0x05040302, 0x09080706, 0x0A, 0x0B};
    std::array<BYTE, 12> packed{};
    DWORD needed = 0;
    EXPECT_FALSE(PackEntry12(entry, packed.data(), 11, needed));
    EXPECT_EQ(needed, 12u);
    EXPECT_TRUE(PackEntry12(entry, packed.data(), 12, needed));
    EXPECT_EQ(Bytes(packed.begin(), packed.end()), hexBytes("01 02 03 04 05 06 07 08 09 0A 0B 00"));
}

TEST(NoticeTest, ATimedNoticeCarriesTheLocalTimeAndTheText) {
    std::tm local{};
    // Years count from 1900 and months from 0, so 11 is December. The -1 below leaves it to mktime
    // whether daylight saving applies, so the text shows the same hour in any time zone.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 7;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    EXPECT_EQ(TimedNoticeText(std::mktime(&local), "User updates routine failed"),
              "Time: 15/12/2026 07:05:09\r\nUser updates routine failed\r\n");
}

TEST_F(DeviceCommandsTest, UserUpdatesAreStoredUntilTheDeviceHasNoneLeft) {
    device_testing::DatabaseDouble database;
    // Nine body bytes with the start byte, checksum and end byte make the 13 bytes of this form.
    // Its second byte, 0x02, is one the database double accepts.
    const Bytes deleted = checkedAnswer(0x04, {0x02, 0x2A, 0x30, 0x07, 0x4D, 0x11, 0x00, 0x00, 0x00});
    port.send(deleted).send(checkedAnswer(0x04, {0x02, 0x2A, 0x30, 0x07, 0x4D, 0x12, 0x00, 0x00, 0x00}));
    // The form 4 carries no data and ends the loop. It takes a third write to learn this, though
    // two updates are stored.
    port.send({0x04, 0x04, 0xFF, 0xFF});
    IoWaitRecord waitRecord;
    EXPECT_TRUE(GetTorvaIIUpdates(database, context, &waitRecord));
    ASSERT_EQ(database.storedUpdates.size(), 2u);
    // The database receives the whole answer, with start byte, checksum and end byte, not just the
    // body.
    EXPECT_EQ(database.storedUpdates.front(), deleted);
    EXPECT_EQ(port.writes().size(), 3u);
    EXPECT_EQ(port.writes().front(), hexBytes("06 06 06 00 00 FF FF"));
}

TEST_F(DeviceCommandsTest, AFailedUserUpdateReadEndsTheRoutineWithFalse) {
    device_testing::DatabaseDouble database;
    port.silence(12);
    EXPECT_FALSE(GetTorvaIIUpdates(database, context, nullptr));
    EXPECT_TRUE(database.storedUpdates.empty());
    // With the flag down the routine ends before its first request and reports success, so true
    // does not mean that updates were fetched.
    canRun = FALSE;
    EXPECT_TRUE(GetTorvaIIUpdates(database, context, nullptr)) << "nothing asked once the flag is down";
}

// The false result comes from the database. Both calls are in the list, because the double notes
// the unit before it fails.
TEST_F(DeviceCommandsTest, ForcingADatabaseDeletionReportsADatabaseError) {
    device_testing::DatabaseDouble database;
    EXPECT_TRUE(SetForceToDeleteDatabase(1234567, database, nullptr));
    database.failForceToDelete = true;
    EXPECT_FALSE(SetForceToDeleteDatabase(1234567, database, nullptr));
    EXPECT_EQ(database.forcedDeletions, (std::vector<DWORD>{1234567, 1234567}));
}

TEST_F(DeviceCommandsTest, DatabaseReportsJoinTheCallerAndTheRoutine) {
    ReportDbError("UpdateFirmware", "no such row");
    EXPECT_THAT(takeLog(), HasSubstr("UpdateFirmware:ReportDbError (0) no such row"));
}

// The image holds a single record: four bytes, the length 3 in two bytes, low byte first, and
// three data bytes. The packet size of 64 leaves room for it in one batch.
class FirmwareTransferTest : public DeviceCommandsTest {
protected:
    FirmwareTransferTest() {
        details.dwSerialNumber = 1234567;
        details.dwPacketSize = 64;
        FirmwareRow row;
        row.Data = {1, 2, 3, 4, 3, 0, 0xA, 0xB, 0xC};
        database.firmware.push_back(row);
    }

    // The frames written whose code (flags aside) is the given one.
    std::size_t framesOf(BYTE code) const {
        return static_cast<std::size_t>(
            std::count_if(port.writes().begin(), port.writes().end(), [code](const Bytes& f) {
                // A request repeats its code in the first bytes, which sets it apart from anything
                // else written to the port. Masking with 0x3F lets a frame with a flag bit count
                // too.
                return !f.empty() && (f[0] & 0x3F) == code && f.size() > 3 && f[1] == f[0];
            }));
    }

    DevDetails details;
    device_testing::DatabaseDouble database;
    std::string answer;
};

// Each pass takes its answers in order: START, the batch, and the end if the batch went well. The
// first batch answer has 0xFC where the good one has 0xBB, so the second pass starts programming
// again, and the end command (33) is sent once. The version is recorded after the second pass
// alone.
TEST_F(FirmwareTransferTest, AnErrorAcknowledgementFailsThePassAndTheNextPassStartsAfresh) {
    port.send(kAck).send({0x02, 0xFC, 0xBB, 0xFF}); // first pass: the record refused
    port.send(kAck);                                // START COMMUNICATION again
    port.send(kAck).send({0x02, 0xBB, 0xBB, 0xFF}).send(kAck);
    ASSERT_TRUE(UpdateFirmwareP2("test", 2.4f, 0, 44, details, database, context, answer));
    EXPECT_EQ(framesOf(31), 2u) << "programming started twice";
    EXPECT_EQ(framesOf(9), 2u);
    EXPECT_EQ(framesOf(33), 1u);
    EXPECT_EQ(answer, "firmware recorded");
    EXPECT_EQ(database.recordedFirmware, (std::vector<std::pair<DWORD, float>>{{1234567, 2.4f}}));
}

// Unlike a refused record, silence does not restart programming. The batch (9) goes out twice in
// vain and once more after the boot loader text, while the start of programming (31) stays at one.
TEST_F(FirmwareTransferTest, ABatchThatGetsNoAnswerIsSentAgainOnceTheBootLoaderIsBack) {
    port.send(kAck).silence(8);                   // the batch, twice unanswered
    port.send({'A', 'T', '\r', '\n'}).send(kAck); // the boot loader announces and answers START
    port.send({0x02, 0xBB, 0xBB, 0xFF}).send(kAck);
    ASSERT_TRUE(UpdateFirmwareP2("test", 2.4f, 0, 44, details, database, context, answer));
    EXPECT_EQ(framesOf(9), 3u);
    EXPECT_EQ(framesOf(31), 1u);
}

TEST_F(FirmwareTransferTest, AProgrammingTheDeviceRefusesFailsWithoutSendingTheImage) {
    // 0xCC is not the answer of type 0, and every retry gets it again, so the start cannot succeed
    // on a later attempt.
    port.send({0xCC, 0xFF}).answerEveryWrite();
    EXPECT_FALSE(UpdateFirmwareP2("test", 2.4f, 0, 44, details, database, context, answer));
    EXPECT_EQ(framesOf(9), 0u);
    EXPECT_TRUE(database.recordedFirmware.empty());
}

// The transfer itself succeeds and returns true. Just the recording is skipped, since 0xFFFFFFFC,
// or 4294967292, does not name a board.
TEST_F(FirmwareTransferTest, AnInvalidSerialNumberIsNotRecorded) {
    details.dwSerialNumber = 0xFFFFFFFC;
    port.send(kAck).send({0x02, 0xBB, 0xBB, 0xFF}).send(kAck);
    ASSERT_TRUE(UpdateFirmwareP2("test", 2.4f, 0, 44, details, database, context, answer));
    EXPECT_TRUE(database.recordedFirmware.empty());
    EXPECT_THAT(takeLog(), HasSubstr("UpdateFirmwareP2: Device Pcb Serial Number 4294967292 Invalid"));
}

TEST(FirmwareImageTest, RecordsAreCutByTheirOwnLengths) {
    // Each record has four bytes, a 16-bit length and then that many data bytes. The first is 4 +
    // 2 + 2 = 8 long; the second has the length 0 and is still a record, of 6 bytes.
    const Bytes image = {1, 2, 3, 4, 2, 0, 9, 9, 5, 6, 7, 8, 0, 0};
    const auto records = SplitFirmwareImage(image);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].size(), 8u);
    EXPECT_EQ((*records)[1].size(), 6u);
    // An empty image is a failure, not a list of no records. The next two end inside a record: one
    // has a single byte where the length says 2, the other stops before the length.
    EXPECT_FALSE(SplitFirmwareImage({}));
    EXPECT_FALSE(SplitFirmwareImage(Bytes{1, 2, 3, 4, 2, 0, 9}));
    EXPECT_FALSE(SplitFirmwareImage(Bytes{1, 2, 3}));
}

// A start answer is either the type number itself or its acknowledgement byte, so 0x03 and 0xBC
// both give type 3. 0xCC belongs to type 1, which gives no value here.
TEST(FirmwareImageTest, StartAnswersNameTheTypesThatCanBeUpdated) {
    const std::pair<BYTE, std::optional<DWORD>> cases[] = {{0x03, 3}, {0x06, 6}, {0xBB, 0},  {0xBC, 3},
                                                           {0xBE, 6}, {0xDD, 2}, {0xAA, {}}, {0xCC, {}}};
    for (const auto& [answer, type] : cases)
        EXPECT_EQ(UpdatableDeviceType(answer), type) << int{answer};
}

// The setter returns the value it replaces. The second call therefore proves that 20 was stored
// and also restores the earlier setting, which would otherwise last beyond this test.
TEST(TimeoutOverrideTest, GivesBackThePreviousValue) {
    const DWORD before = SetTimeoutOverride(20);
    EXPECT_EQ(SetTimeoutOverride(before), 20u);
}

} // namespace
