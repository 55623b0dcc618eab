#include "common/ProgramKeyFailure.h"

#include "Varlok/CRegKey.h"
#include "common/SyncSettingsKey.h"
#include "platform/errors/Win32Errors.h"

std::string ProgramKeyFailure(const char* keyPath, LONG status) {
    const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + keyPath;
    if (status != platform::ERROR_FILE_NOT_FOUND) {
        // A store refused names its file and the cause; the code alone names neither.
        const std::string refusal = platform::registry::storeRefusalText();
        return key + ": " + (refusal.empty() ? platform::errorLine(static_cast<DWORD>(status)) : refusal);
    }
    // The sync program's first start writes every program's key from its Settings.reg.
    if (CRegKey sync;
        sync.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_READ) == platform::ERROR_FILE_NOT_FOUND)
        return key +
               " does not exist: the sync program has not run yet on this account. Start it once, or import "
               "its Settings.reg with corvantis-registry.";
    return key + " does not exist.";
}
