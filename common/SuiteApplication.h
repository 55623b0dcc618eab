#pragma once
// What the framework and the device link ask of the running program: its
// log, its translations, its name and version. Each program of the suite
// installs one; before it does (and after it is gone) there is none.

#include "platform/WinTypes.h"

#include <atomic>
#include <string>

class CUtilities;
class CTranslationsManager;
class CDlgMap;
class CMenuMap;

class SuiteApplication {
public:
    virtual ~SuiteApplication() = default;

    // The program log, or null when there is none yet.
    virtual CUtilities* GetUtilities() = 0;
    // The translations, or null (after telling the user) when there are none.
    virtual CTranslationsManager* GetTranslationsManager() = 0;
    // The maps that translate dialogs and menus; null in programs without windows.
    virtual CDlgMap* GetDlgMap() { return nullptr; }
    virtual CMenuMap* GetMenuMap() { return nullptr; }
    // The event source name of every report, e.g. "Zorelo".
    [[nodiscard]] virtual std::string GetProgramName() const = 0;
    // Four dot-separated numbers.
    virtual void GetAppVersion(std::string& version) const = 0;

    [[nodiscard]] virtual UINT GetThreadCount() const { return 1; }
    // Attempts the device link makes for one request.
    [[nodiscard]] virtual int GetRetryCount() const { return 2; }

    // The process-wide trace level (see Utility.h).
    [[nodiscard]] int GetTraceLevel() const;
    // Logs a change at level 2; returns the previous level.
    int SetTraceLevel(int level, const char* caller);

    // The program's run flag: clear from the start; cleared again when a
    // service stops. Socket reads go on waiting only while it is set.
    std::atomic<BOOL> m_bCanRun{FALSE};
};

// The running program's services, or null.
[[nodiscard]] SuiteApplication* GetSuiteApplication();
// Installs (or, with null, removes) the running program's services.
void SetSuiteApplication(SuiteApplication* application);
