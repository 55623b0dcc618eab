/*
 * Walks the process list, or one process's modules, an entry at a time. Each first call loads a
 * whole list into a member and fills the caller's entry from its start; the next calls only
 * advance an index through that list. The process and module walks keep separate lists and
 * indexes, so they can be interleaved on one enumerator. The chosen method decides where process
 * names come from, while modules are listed alike under both methods.
 */
#include "common/ProcessEnumerator.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <unistd.h>

namespace process = platform::process;

namespace {

constexpr const char* kNameSecurityRestriction = "N/A (security restriction)";
constexpr const char* kNameError = "N/A (error)";

// Every method reads /proc; without it there is none.
bool procIsReadable() {
    return ::access("/proc/self/stat", R_OK) == 0;
}

// The per-process method lists ids only; names come as the walk reaches them.
std::optional<std::vector<process::ProcessInfo>> processesWithoutNames() {
    const auto ids = process::listProcessIds();
    if (!ids)
        return std::nullopt;
    std::vector<process::ProcessInfo> processes;
    processes.reserve(ids->size());
    for (pid_t pid : *ids)
        processes.push_back({pid, {}});
    return processes;
}

} // namespace

void CProcessEntry::SetName(std::string_view name) {
    // One byte is kept for the terminator: a 300-character path keeps its first 255 characters and
    // the zero goes to m_name[255].
    const std::size_t length = std::min(name.size(), kNameSize - 1);
    std::copy_n(name.data(), length, m_name.data());
    m_name[length] = '\0';
}

CProcessEnumerator::CProcessEnumerator() {
    const int available = GetAvailableMethods();
    if (available & kMethodToolHelp)
        m_iMethod = kMethodToolHelp;
    else if (available & kMethodPsapi)
        m_iMethod = kMethodPsapi;
}

int CProcessEnumerator::GetAvailableMethods() const {
    return procIsReadable() ? kMethodPsapi | kMethodToolHelp : kMethodNone;
}

int CProcessEnumerator::SetMethod(int method) {
    // With both methods available the mask is 3: 1, 2 and 3 are taken, 6 is refused for its bit 4.
    // 0 passes as well and makes the walks return FALSE.
    if (method != kMethodTasks16 && (method & ~GetAvailableMethods()) == 0)
        m_iMethod = method;
    return m_iMethod;
}

BOOL CProcessEnumerator::GetFirstProcess(CProcessEntry* entry) {
    // Cleared before the checks, so after a failed first call GetNextProcess finds nothing left of
    // an earlier walk.
    m_processes.clear();
    m_nextProcess = 0;
    if (entry == nullptr || !HasProcessMethod())
        return FALSE;
    auto processes = UsesSnapshot() ? process::snapshotProcesses() : processesWithoutNames();
    if (!processes || processes->empty())
        return FALSE;
    m_processes = std::move(*processes);
    FillProcess(entry);
    return TRUE;
}

BOOL CProcessEnumerator::GetNextProcess(CProcessEntry* entry) {
    if (entry == nullptr || !HasProcessMethod())
        return FALSE;
    // Reset even at the end of the walk, where id and name keep the last process.
    entry->extra = 0;
    if (m_nextProcess >= m_processes.size())
        return FALSE;
    FillProcess(entry);
    return TRUE;
}

// The caller must make sure that m_nextProcess is within the list. The method is consulted again
// for each entry, so it should not change during a walk: a list made by the per-process method has
// empty names, which the snapshot branch would copy.
void CProcessEnumerator::FillProcess(CProcessEntry* entry) {
    const process::ProcessInfo& info = m_processes[m_nextProcess++];
    entry->extra = 0;
    if (UsesSnapshot()) {
        entry->id = static_cast<std::uintptr_t>(info.pid);
        entry->SetName(info.name);
    } else {
        GetProcessNamePsapi(static_cast<DWORD>(info.pid), entry);
    }
}

BOOL CProcessEnumerator::GetProcessNamePsapi(DWORD processId, CProcessEntry* entry) const {
    entry->id = processId;
    std::string path;
    switch (process::executableOf(static_cast<pid_t>(processId), path)) {
    case platform::ERROR_SUCCESS:
        entry->SetName(path);
        break;
    case platform::ERROR_ACCESS_DENIED:
        entry->SetName(kNameSecurityRestriction);
        break;
    // Any other failure still gives an entry with its id, so one unreadable process doesn't end
    // the walk.
    default:
        entry->SetName(kNameError);
        break;
    }
    return TRUE;
}

BOOL CProcessEnumerator::GetFirstModule(DWORD processId, CProcessEntry* entry) {
    m_modules.clear();
    m_nextModule = 0;
    if (entry == nullptr || !HasProcessMethod())
        return FALSE;
    auto modules = process::listModules(static_cast<pid_t>(processId));
    if (!modules || modules->empty())
        return FALSE;
    m_modules = std::move(*modules);
    FillModule(processId, entry);
    return TRUE;
}

// The list belongs to the process given to GetFirstModule; processId serves only to find the
// preferred base, so it must be the same id.
BOOL CProcessEnumerator::GetNextModule(DWORD processId, CProcessEntry* entry) {
    if (entry == nullptr || !HasProcessMethod() || m_nextModule >= m_modules.size())
        return FALSE;
    FillModule(processId, entry);
    return TRUE;
}

void CProcessEnumerator::FillModule(DWORD processId, CProcessEntry* entry) {
    const process::ModuleInfo& module = m_modules[m_nextModule++];
    // id is the address the module is loaded at, extra the base it prefers; the two can differ.
    entry->id = module.base;
    entry->SetName(module.path);
    entry->extra = GetModuleImageBase(processId, module.base);
}

std::uintptr_t CProcessEnumerator::GetModuleImageBase(DWORD processId, std::uintptr_t address) const {
    if (m_iMethod == kMethodNone)
        return 0;
    return process::modulePreferredBase(static_cast<pid_t>(processId), address);
}
