#pragma once
// Reads the entries of a decoded .reg file into the edits they ask for, so
// that a file with a fault is refused before anything is written.

#include "platform/registry/RegFileText.h"
#include "platform/registry/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct RegFileEdit {
    enum class Kind { CreateKey, DeleteKeyTree, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    int line = 0;
    HKEY root = nullptr;
    std::string keyPath;
    std::string valueName;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The root a key line names ("HKEY_LOCAL_MACHINE", "HKLM", ...); null when none.
[[nodiscard]] HKEY rootKeyNamed(std::string_view name);

[[nodiscard]] bool parseRegFile(const RegFileLines& text, std::vector<RegFileEdit>& edits,
                                RegFileProblem& problem);

} // namespace platform::registry
