#pragma once
// What the device link and the server session ask of the sync program's
// shell: its configuration and its main window.

#include "Zorelo/registration/RegistrationBuffers.h"
#include "common/SuiteApplication.h"
#include "platform/WinTypes.h"

#include <string>

// The configuration values of "Software\Corvantis\CorvantisSync Settings"
// that the link and the session read.
struct SyncConfiguration {
    DWORD Timeout = 1;         // seconds
    DWORD InternetTimeout = 0; // seconds
    std::string sin_addr;      // dotted IPv4 text
    DWORD sin_port = 0;
    DWORD BlockTimeout = 40; // seconds
    DWORD UFBSize = 0;       // bytes
    DWORD CtrlFlags = 1;
    DWORD ThreadExitTime = 8; // seconds
};

class SyncShell : public SuiteApplication {
public:
    [[nodiscard]] virtual const SyncConfiguration& GetConfiguration() const = 0;
    // A DWORD of the settings key read afresh; the default when it is missing.
    [[nodiscard]] virtual DWORD GetDWordValue(const char* valueName, DWORD defaultValue) const = 0;
    // The main dialog: every window message of the link and the session goes there.
    [[nodiscard]] virtual HWND GetMainWindow() const = 0;
    // The record the registration wizard fills and the document that tells it the unit.
    virtual RegistrationBuffers& GetRegistrationBuffers() = 0;
};

// The running sync program's shell, or null (in other programs, and before start-up).
[[nodiscard]] SyncShell* GetSyncShell();
// The configured "Timeout", or its default when there is no shell.
[[nodiscard]] DWORD ConfiguredTimeoutSeconds();
