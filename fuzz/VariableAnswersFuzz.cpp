// The variable-length answers in all their forms, as the device may send them.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/frames/RequestCodes.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzedDevice.h"
#include "fuzz/support/RequestFrame.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

void noProgress(int) {}

// Requests answered in the variable-length forms.
constexpr BYTE kRequests[] = {REQ_GET_WAYPOINT_LOC, REQ_GET_NEXT_USER_UPDATE, REQ_GET_MILEAGE_DATA,
                              REQ_GET_SETTINGS, REQ_READ_MEMORY};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const BYTE request = input.PickValueInArray(kRequests);
    const BYTE expectedType = input.ConsumeIntegral<BYTE>();
    const bool answerEveryRequest = input.ConsumeBool();
    const bool withProgress = input.ConsumeBool();
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();

    fuzzing::FuzzedDevice device(sent, answerEveryRequest);
    std::vector<BYTE> answer;
    if (scarvld(fuzzing::RequestFrame(request, std::vector<BYTE>(4, 0)), device.context(), answer,
                expectedType, withProgress ? &noProgress : nullptr) &&
        answer.size() > sent.size())
        __builtin_trap(); // an answer longer than what came can only hold bytes never sent
    return 0;
}
