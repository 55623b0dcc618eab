#pragma once
// The modules of a process: the files mapped into its memory, as
// /proc/<pid>/maps shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::process {

struct ModuleInfo {
    std::uintptr_t base = 0; // where its first mapping starts
    std::string path;
};

// The executable first, then the others in the order of their addresses,
// each file once; nothing when the maps cannot be read (the process is gone
// or belongs to someone else).
[[nodiscard]] std::optional<std::vector<ModuleInfo>> listModules(pid_t pid);

// The address an ELF module was linked to load at (0 for position-independent
// code), read from the process's memory at the module's base; 0 when the
// memory cannot be read or holds no ELF header.
[[nodiscard]] std::uintptr_t modulePreferredBase(pid_t pid, std::uintptr_t base);

} // namespace platform::process
