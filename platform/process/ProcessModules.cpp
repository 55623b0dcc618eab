/*
 * Turns the memory map of a process into a list of mapped files, and reads ELF headers out of its
 * memory to find the address a module was linked for. The base that listModules reports is what
 * modulePreferredBase expects: the file's headers are looked for there. Each call opens its own
 * /proc entry, so nothing is shared between the two.
 */
#include "platform/process/ProcessModules.h"

#include "platform/fs/UniqueFd.h"
#include "platform/process/ProcessList.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <limits>

namespace platform::process {
namespace {

// One line of /proc/<pid>/maps: "start-end perms offset dev inode   path".
std::optional<ModuleInfo> moduleOfMapping(const std::string& line) {
    std::uintptr_t start = 0;
    int pathOffset = 0;
    // Only the start address counts towards the result, as skipped fields and %n do not.
    // pathOffset therefore tells whether the scan got past all the fields: it stays 0 when a line
    // breaks off early. Taking the rest of the line from there keeps spaces within a path.
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%*s %*s %*s %*s %*s %n", &start, &pathOffset) < 1 ||
        pathOffset <= 0)
        return std::nullopt;
    const std::string path = line.substr(static_cast<std::size_t>(pathOffset));
    // Anonymous memory, the stack, the vDSO and the like are no modules.
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    return ModuleInfo{start, path};
}

// The offset in /proc/<pid>/mem is the address itself, so one beyond off_t cannot be asked for. A
// partial read counts as failure, which keeps callers from using a half-filled header.
bool readMemory(int memory, std::uintptr_t address, void* buffer, std::size_t size) {
    if (address > static_cast<std::uintptr_t>(std::numeric_limits<off_t>::max()))
        return false;
    return ::pread(memory, buffer, size, static_cast<off_t>(address)) == static_cast<ssize_t>(size);
}

// The lowest load address among the program headers, aligned as they ask.
template <typename Header, typename ProgramHeader>
std::uintptr_t lowestLoadAddress(int memory, std::uintptr_t base) {
    // The entry size must match the structure, because the loop below steps through the table by
    // sizeof(ProgramHeader).
    Header header{};
    if (!readMemory(memory, base, &header, sizeof(header)) || header.e_phentsize != sizeof(ProgramHeader))
        return 0;
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ProgramHeader program{};
        if (!readMemory(memory, base + header.e_phoff + i * sizeof(ProgramHeader), &program, sizeof(program)))
            return 0;
        if (program.p_type != PT_LOAD)
            continue;
        // Alignments 0 and 1 both mean none, and the mask then changes nothing. Otherwise it
        // rounds down, for a power of two: 0x401e10 with alignment 0x1000 gives 0x401000.
        const std::uintptr_t align = program.p_align > 1 ? program.p_align : 1;
        lowest = std::min<std::uintptr_t>(lowest, program.p_vaddr & ~(align - 1));
    }
    return lowest == std::numeric_limits<std::uintptr_t>::max() ? 0 : lowest;
}

} // namespace

std::optional<std::vector<ModuleInfo>> listModules(pid_t pid) {
    std::ifstream in(formatString("/proc/%d/maps", static_cast<int>(pid)));
    if (!in)
        return std::nullopt;
    std::vector<ModuleInfo> modules;
    for (std::string line; std::getline(in, line);) {
        auto module = moduleOfMapping(line);
        if (!module)
            continue;
        // A file usually has several mappings, one per segment. The maps come in ascending order,
        // so the first one seen holds the lowest address and is kept as the base.
        const bool known = std::any_of(modules.begin(), modules.end(),
                                       [&](const ModuleInfo& seen) { return seen.path == module->path; });
        if (!known)
            modules.push_back(std::move(*module));
    }
    // Reaching the end of the file sets only the eof and fail bits; bad means that reading broke
    // off, and a partial list is not handed out.
    if (in.bad())
        return std::nullopt;
    // The executable comes first wherever the layout put it (above its
    // libraries where an unlimited stack limit lays the mappings out upwards).
    if (std::string executable; executableOf(pid, executable) == ERROR_SUCCESS)
        std::stable_partition(modules.begin(), modules.end(),
                              [&](const ModuleInfo& module) { return module.path == executable; });
    return modules;
}

std::uintptr_t modulePreferredBase(pid_t pid, std::uintptr_t base) {
    const UniqueFd memory(
        ::open(formatString("/proc/%d/mem", static_cast<int>(pid)).c_str(), O_RDONLY | O_CLOEXEC));
    if (!memory)
        return 0;
    unsigned char ident[EI_NIDENT] = {};
    if (!readMemory(memory.get(), base, ident, sizeof(ident)) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return 0;
    // The identification bytes are laid out alike in both classes, so they are read first and
    // decide which header structures fit the rest.
    switch (ident[EI_CLASS]) {
    case ELFCLASS64:
        return lowestLoadAddress<Elf64_Ehdr, Elf64_Phdr>(memory.get(), base);
    case ELFCLASS32:
        return lowestLoadAddress<Elf32_Ehdr, Elf32_Phdr>(memory.get(), base);
    default:
        return 0;
    }
}

} // namespace platform::process
