// The details exchange over whatever the device answers, and what the
// program makes of the details it accepts: the shared copy and the firmware
// reply the server gets. Most inputs carry a well-framed answer, so that the
// fuzzer's bytes reach past the frame check into the fields.

#include "Zorelo/device/DeviceDetailsRequest.h"
#include "Zorelo/server/CommandReplies.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"
#include "records/DeviceDetails.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

namespace {

// Device types the suite knows, and one it does not.
constexpr DWORD kDeviceTypes[] = {0, 3, 4, 5, 6, 7};
// Flag, major and minor (32 bits each), "OK".
constexpr std::size_t kFirReplySize = 1 + 4 + 4 + 2;

// An answer in its frame, its fields the fuzzer's bytes.
std::vector<BYTE> framedAnswer(FuzzedDataProvider& input) {
    std::vector<BYTE> answer{kDetailsAnswerStart};
    std::vector<BYTE> fields = input.ConsumeBytes<BYTE>(kDetailsAnswerSize - 2);
    fields.resize(kDetailsAnswerSize - 2);
    answer.insert(answer.end(), fields.begin(), fields.end());
    answer.push_back(kDetailsAnswerEnd);
    return answer;
}

// Only the one form is details.
void checkParse(std::span<const BYTE> answer) {
    DevDetails details;
    if (ParseDetailsAnswer(answer, details) &&
        (answer.size() != kDetailsAnswerSize || answer.front() != kDetailsAnswerStart ||
         answer.back() != kDetailsAnswerEnd))
        __builtin_trap();
}

// Accepted details hold nibbles and flags as the fields define them, and
// travel unchanged to the copy and the server.
void checkAccepted(const DevDetails& details) {
    const bool flagsAreBits = details.dwCapability0 <= 1 && details.dwCapability1 <= 1 &&
                              details.dwCapability2 <= 1 && details.dwNoFirmware <= 1;
    if (details.dwFirmwareMajor > 0x0F || details.dwFirmwareMinor > 0x0F || !flagsAreBits ||
        details.dwFirstValue > 0xFFFF || details.dwPacketSize > 0xFFFF)
        __builtin_trap();
    DevDetails copy;
    if (!CopyDevDetails(details, copy) || std::memcmp(&copy, &details, sizeof details) != 0)
        __builtin_trap();
    const Reply reply = FirReply(details);
    if (reply.size() != kFirReplySize || reply[0] != details.dwNoFirmware ||
        reply[1] != details.dwFirmwareMajor || reply[5] != details.dwFirmwareMinor)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    checkParse({data, size});
    FuzzedDataProvider input(data, size);
    const DWORD deviceType = input.PickValueInArray(kDeviceTypes);
    const bool answerEveryRequest = input.ConsumeBool();
    const bool framed = input.ConsumeIntegralInRange<int>(0, 3) != 0;
    // What comes before the answer: fillers, a refusal, a stray answer.
    std::vector<BYTE> sent = input.ConsumeBytes<BYTE>(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    const std::vector<BYTE> answer = framed ? framedAnswer(input) : input.ConsumeRemainingBytes<BYTE>();
    sent.insert(sent.end(), answer.begin(), answer.end());
    const std::vector<BYTE> after = input.ConsumeRemainingBytes<BYTE>();
    sent.insert(sent.end(), after.begin(), after.end());

    fuzzing::FuzzedDevice device(sent, answerEveryRequest);
    DevDetails details;
    if (GetDetails(deviceType, details, device.context()))
        checkAccepted(details);
    return 0;
}
