// The details answer as the device may send it.

#include "Zorelo/device/DeviceDetails.h"
#include "fuzz/support/FuzzProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    DevDetails details;
    if (!ParseDetailsAnswer({data, size}, details))
        return 0;
    // Only the one form is details.
    if (size != kDetailsAnswerSize || data[0] != kDetailsAnswerStart || data[size - 1] != kDetailsAnswerEnd)
        __builtin_trap();
    DevDetails copy;
    (void)CopyDevDetails(details, copy);
    return 0;
}
