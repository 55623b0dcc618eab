// The details answer as the device may send it.

#include "Zorelo/device/DeviceDetails.h"
#include "fuzz/support/FuzzProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    DevDetails details;
    DevDetails copy;
    if (ParseDetailsAnswer({data, size}, details))
        (void)CopyDevDetails(details, copy);
    return 0;
}
