#pragma once
// The settings program's configuration and state: its registry key, its
// mode and the unit's device type, and the one settings record the pages edit.

#include "platform/WinTypes.h"
#include "records/SettingsRecord.h"

#include <memory>
#include <string>

inline constexpr const char* kQuorlanKey = "Software\\Corvantis\\Quorlan";

class CQuorlanConfig {
public:
    CQuorlanConfig();

    // FALSE without the key, for a "Mode" outside 0..2, or when the
    // normalised language cannot be written back; whyNot then says which
    // and the store's reason.
    [[nodiscard]] BOOL Load(std::string* whyNot = nullptr);
    [[nodiscard]] int GetTraceLevel() const;
    // No request carries over to another unit.
    void ClearPendingActions();

    LONG Mode = 0; // 0 user, 1 and 2 database access levels
    LONG DeviceType = -1;
    DWORD Stacked = 0;
    // Pending database actions.
    BOOL ResetToDefaults = FALSE;
    BOOL NoteChanged = FALSE;
    BOOL SerializeUnit = FALSE;
    std::string Note;
    std::unique_ptr<TorvaIISettings> pSettings;
    std::string DSN;
    std::string Usr;
    std::string Psw; // never logged or shown
    std::string Lang = "eng";

private:
    std::string m_strTraceLevel = "TRACE_DEBUG4";
};
