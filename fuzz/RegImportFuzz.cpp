// The .reg importer over any file: both text forms, every entry kind, and
// the writes of a file it accepts.

#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/StoreReset.h"
#include "platform/registry/RegFileImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    static fuzzing::StoreReset store(500);
    const auto result = platform::registry::importRegData({reinterpret_cast<const char*>(data), size});
    if (result.ok())
        store.afterWrite();
    else if (result.line < 0)
        __builtin_trap(); // a fault is named by a line of the file, or by none
    return 0;
}
