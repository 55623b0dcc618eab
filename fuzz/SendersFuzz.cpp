// The acknowledged and the fixed-length senders over whatever the device answers.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/frames/RequestCodes.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"
#include "fuzz/support/RequestFrame.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Device types the suite knows, and one it does not.
constexpr DWORD kDeviceTypes[] = {0, 3, 4, 5, 6, 7};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const int sender = input.ConsumeIntegralInRange<int>(0, 2);
    const DWORD deviceType = input.PickValueInArray(kDeviceTypes);
    const bool answerEveryRequest = input.ConsumeBool();
    const DWORD total = input.ConsumeIntegralInRange<DWORD>(0, 1100);
    const BYTE expectedStart = input.ConsumeIntegral<BYTE>();
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();

    fuzzing::FuzzedDevice device(sent, answerEveryRequest);
    const std::vector<BYTE> frame = fuzzing::RequestFrame(REQ_KEEP_ALIVE);
    switch (sender) {
    case 0:
        (void)scwa(deviceType, frame, device.context());
        break;
    case 1:
        (void)scwa2(deviceType, frame, device.context());
        break;
    default: {
        // Exactly the total the caller names, so that one byte more is caught.
        std::vector<BYTE> answer(total);
        DWORD length = total;
        (void)SendCommandAndRetrieveData(fuzzing::RequestFrame(REQ_GET_DETAILS), device.context(),
                                         answer.data(), length, expectedStart);
        break;
    }
    }
    return 0;
}
