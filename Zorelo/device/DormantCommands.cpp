/*
 * Builds requests for the device from plain arguments, turning multi-byte values into
 * little-endian payloads. Most of them go through SendAcknowledgedRequest and give whether it
 * succeeded. RunTest instead builds its own frame and reads data back, because its result is a
 * byte of the answer. The packing of an entry works in memory only, and no call here leaves state
 * for the next.
 */
#include "Zorelo/device/DormantCommands.h"

#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

namespace {

constexpr BYTE kTestAnswerStart = 11;
constexpr DWORD kTestAnswerSize = 3;

// The span refers to one of the constant arrays below and copies nothing.
struct DeviceTests {
    DWORD deviceType;
    std::span<const BYTE> tests;
};
constexpr BYTE kType0Tests[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15};
constexpr BYTE kType3Tests[] = {1, 2, 3, 8, 9, 11, 15};
constexpr DeviceTests kDeviceTests[] = {{0, kType0Tests}, {3, kType3Tests}};

// A type without a row has no tests at all. Test 4, for example, exists for type 0 but not for
// type 3.
bool hasTest(DWORD deviceType, BYTE testNumber) {
    const auto* tests =
        std::find_if(std::begin(kDeviceTests), std::end(kDeviceTests),
                     [deviceType](const DeviceTests& t) { return t.deviceType == deviceType; });
    return tests != std::end(kDeviceTests) &&
           std::find(tests->tests.begin(), tests->tests.end(), testNumber) != tests->tests.end();
}

// Low byte first: 0x1234 becomes 0x34, 0x12.
std::array<BYTE, 2> le16Bytes(WORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
}

} // namespace

bool DeleteDatabase(DWORD deviceType, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_DELETE_DATABASE, {}, "DeleteDatabase", context);
}

bool SetDevSerialNumber(DWORD deviceType, DWORD serialNumber, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_SET_SERIAL_NUMBER, Le32Bytes(serialNumber),
                                   "SetDevSerialNumber", context);
}

bool SetOdoValue(DWORD deviceType, float odometer, const SendContext& context) {
    // The float's bit pattern is sent, not a rounded number: 1.0 is 0x3F800000 and goes out as 00
    // 00 80 3F.
    return SendAcknowledgedRequest(deviceType, REQ_RESET_ODO, Le32Bytes(std::bit_cast<DWORD>(odometer)),
                                   "SetOdoValue", context);
}

bool CmdPlay(DWORD deviceType, WORD argument, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_PLAY, le16Bytes(argument), "CmdPlay", context);
}

bool CmdRecord(DWORD deviceType, WORD argument, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_RECORD, le16Bytes(argument), "CmdRecord", context);
}

bool CmdStop(DWORD deviceType, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_STOP, {}, "CmdStop", context);
}

BYTE RunTest(DWORD deviceType, BYTE testNumber, const SendContext& context) {
    // A test the type does not list is turned away before anything is sent.
    if (!hasTest(deviceType, testNumber))
        return 0;
    const BYTE payload[] = {testNumber};
    const auto frame = BuildRequestFrame(REQ_RUN_TEST, payload, false);
    std::array<BYTE, kTestAnswerSize> answer{};
    DWORD length = kTestAnswerSize;
    if (!frame || !SendCommandAndRetrieveData(*frame, WithIdent(context, "RunTest"), answer.data(), length,
                                              kTestAnswerStart))
        return 0;
    // Of the three bytes answered, the middle one is the result.
    return answer[1];
}

BYTE GetAckByteForDeviceType(DWORD deviceType) {
    return AcknowledgementOf(deviceType).value_or(0);
}

bool PackEntry12(const Entry14& entry, BYTE* destination, DWORD destinationSize, DWORD& needed) {
    // Set before the destination is checked, so a caller can pass null to learn the size needed.
    needed = kPackedEntrySize;
    if (destination == nullptr || destinationSize < kPackedEntrySize)
        return false;
    const auto second = Le32Bytes(entry.second);
    const auto third = Le32Bytes(entry.third);
    // The fields are written one by one, because the struct in memory may hold padding between
    // them. They take 1 + 4 + 4 + 1 + 1 bytes, and the closing 0 makes 12.
    BYTE* out = destination;
    *out++ = entry.first;
    out = std::copy(second.begin(), second.end(), out);
    out = std::copy(third.begin(), third.end(), out);
    *out++ = entry.fourth;
    *out++ = entry.fifth;
    *out = 0;
    return true;
}

int EmptyCommand() {
    return 0;
}

int EmptyTextCommand(std::string /*text*/) {
    return 0;
}
