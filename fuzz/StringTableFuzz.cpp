// The string-table loader over any text a translator may hand in.

#include "fuzz/support/FuzzProgram.h"
#include "platform/strings/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    const auto result = platform::parseStringTable({reinterpret_cast<const char*>(data), size});
    if (!result.table)
        return 0;
    // Entries come in ascending id order, each id once, and each is found by its id.
    const auto& entries = result.table->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i - 1].id >= entries[i].id)
            __builtin_trap();
        if (result.table->find(entries[i].id) != &entries[i].text)
            __builtin_trap();
    }
    return 0;
}
