// The answer reader and the single-character wait over whatever the device sends.

#include "Zorelo/device/CommandSenders.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// A progress callback that does nothing, so the path with a callback can be run without output.
void noProgress(int) {}

// The numbers are drawn before ConsumeRemainingBytes, which empties the input; what is left plays
// the device's answer.
void readAnswer(FuzzedDataProvider& input) {
    const DWORD toRead = input.ConsumeIntegralInRange<DWORD>(0, 2048);
    const BYTE expectedFirst = input.ConsumeIntegral<BYTE>();
    const DWORD timeout = input.ConsumeIntegralInRange<DWORD>(0, 5);
    const bool withProgress = input.ConsumeBool();
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();
    fuzzing::FuzzedDevice device(sent, false);
    ReadContext context =
        device.context().Answer("fuzz", 2, expectedFirst, withProgress ? &noProgress : nullptr);
    context.timeout = timeout;
    // Exactly the size the reader may fill, so that one byte more is caught.
    std::vector<BYTE> buffer(toRead + 1);
    AnswerReadState state;
    DWORD bytesRead = 0;
    const int result = ReadDataFromDev(context, state, buffer.data(), toRead, bytesRead);
    // A read that succeeded holds no more than was asked for, nor more than came.
    if (result == READ_OK && (bytesRead > toRead || bytesRead > sent.size()))
        __builtin_trap();
}

// Unlike readAnswer, this checks no result, so only a crash, a hang or a memory checker's report
// can show a failure.
void readBody(FuzzedDataProvider& input) {
    const DWORD count = input.ConsumeIntegralInRange<DWORD>(0, 2048);
    const DWORD timeout = input.ConsumeIntegralInRange<DWORD>(0, 5);
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();
    fuzzing::FuzzedDevice device(sent, false);
    ReadContext context = device.context().Answer("fuzz", 2, 0, &noProgress);
    context.timeout = timeout;
    // There is no spare byte here, so a write past count leaves the allocation. A count of 0 gives
    // an empty vector, whose data() may be null.
    std::vector<BYTE> buffer(count);
    (void)ReadAnswerBody(context, buffer.data(), count);
}

void waitForChar(FuzzedDataProvider& input) {
    const BYTE expected = input.ConsumeIntegral<BYTE>();
    const DWORD timeout = input.ConsumeIntegralInRange<DWORD>(0, 5);
    // The port name and the ring flag go in together or are both null, so this one choice covers
    // both forms of the call.
    const bool withRing = input.ConsumeBool();
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();
    fuzzing::FuzzedDevice device(sent, false);
    const SendContext& context = device.context();
    BYTE lastByte = 0;
    bool ring = false;
    (void)WaitForCharFromDev(2, "fuzz", context.port, timeout, expected, *context.canRun, lastByte,
                             withRing ? context.portName : nullptr, withRing ? &ring : nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    // The provider takes numbers from the end of the input, so the last byte chooses: 4 gives 4 %
    // 3 = 1 and runs readBody. An empty input gives 0 and runs readAnswer with nothing sent.
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        readAnswer(input);
        break;
    case 1:
        readBody(input);
        break;
    default:
        waitForChar(input);
        break;
    }
    return 0;
}
