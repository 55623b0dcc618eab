#pragma once
// Lists the running processes, and the modules of one process, from /proc.
// Two methods read the same data: the snapshot method (2) names each process
// by its executable's file name as of the first call; the per-process method
// (1) reads each process's full executable path as the walk reaches it. The
// 16-bit task method (4) exists on no system the suite runs on.

#include "platform/WinTypes.h"
#include "platform/process/ProcessList.h"
#include "platform/process/ProcessModules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// One process or module of a walk.
class CProcessEntry {
public:
    static constexpr std::size_t kNameSize = 256;

    virtual ~CProcessEntry() = default;

    // Longer names are cut to fit the buffer with its terminator.
    void SetName(std::string_view name);
    [[nodiscard]] const char* GetName() const { return m_name.data(); }

    // Process id, or a module's base address (64 bits wide on this system).
    std::uintptr_t id = 0;
    // 0 for a process; a module's preferred image base.
    std::uintptr_t extra = 0;

private:
    std::array<char, kNameSize> m_name{};
};

class CProcessEnumerator {
public:
    enum : int {
        kMethodNone = 0,
        kMethodPsapi = 1,
        kMethodToolHelp = 2,
        kMethodTasks16 = 4,
    };

    // Picks the snapshot method when it is available.
    CProcessEnumerator();
    virtual ~CProcessEnumerator() = default;

    [[nodiscard]] int GetAvailableMethods() const;
    // Takes the method when every bit of it is available and it is not 4 alone;
    // returns the method in use.
    int SetMethod(int method);
    [[nodiscard]] int GetMethod() const { return m_iMethod; }

    // Each first call restarts its walk.
    BOOL GetFirstProcess(CProcessEntry* entry);
    BOOL GetNextProcess(CProcessEntry* entry);
    BOOL GetFirstModule(DWORD processId, CProcessEntry* entry);
    BOOL GetNextModule(DWORD processId, CProcessEntry* entry);

private:
    [[nodiscard]] bool UsesSnapshot() const { return (m_iMethod & kMethodToolHelp) != 0; }
    [[nodiscard]] bool HasProcessMethod() const {
        return (m_iMethod & (kMethodPsapi | kMethodToolHelp)) != 0;
    }
    void FillProcess(CProcessEntry* entry);
    // Always TRUE: a process that cannot be read is named for why.
    BOOL GetProcessNamePsapi(DWORD processId, CProcessEntry* entry) const;
    void FillModule(DWORD processId, CProcessEntry* entry);
    [[nodiscard]] std::uintptr_t GetModuleImageBase(DWORD processId, std::uintptr_t address) const;

    int m_iMethod = kMethodNone;
    std::vector<platform::process::ProcessInfo> m_processes;
    std::size_t m_nextProcess = 0;
    std::vector<platform::process::ModuleInfo> m_modules;
    std::size_t m_nextModule = 0;
};
