/*
 * Carries out what is pending for a unit: a changed note first, then either the reset and
 * serialise requests or, with neither set, the whole settings record. Small helpers each fill and
 * execute one procedure call, keyed by the serial number as decimal text. A request's flag is
 * cleared after its call returns, so one that throws stays pending.
 */
#include "KT_SETTINGS/database/DatabaseApply.h"

#include "database/SettingsProcedures.h"
#include "database/SettingsWrite.h"
#include "database/UnitProcedures.h"
#include "platform/text/StringFormat.h"

namespace {

void writeNote(platform::odbc::OdbcConnection& database, const std::string& serialText,
               const std::string& note) {
    CCallUpdateNoteInSNCU update(&database);
    update.m_SerialNumber = serialText;
    update.m_Note = note;
    update.Execute();
}

void resetToDefaults(platform::odbc::OdbcConnection& database, const std::string& serialText,
                     const CQuorlanConfig& config) {
    CCallResetSettingsToDefault reset(&database);
    reset.m_SerialNumber = serialText;
    // Taken from the settings in memory, so a country not yet stored is the one that counts.
    reset.m_CountryCodeTemplate = config.pSettings->CountryCode;
    reset.m_DeviceType = config.DeviceType;
    reset.Execute();
}

void serializeUnit(platform::odbc::OdbcConnection& database, const std::string& serialText,
                   const CQuorlanConfig& config) {
    CCallSerializeUnit serialize(&database);
    serialize.m_SerialNumber = serialText;
    serialize.m_CountryCodeTemplate = config.pSettings->CountryCode;
    serialize.Execute();
}

} // namespace

DatabaseApplyResult ApplyToDatabase(platform::odbc::OdbcConnection& database, CQuorlanConfig& config) {
    TorvaIISettings& settings = *config.pSettings;
    // Set ahead of every path, so the mark stays in the caller's record even if a request throws.
    settings.IgnoreDeviceSettingsUpdate = 1;
    const std::string serialText = platform::formatString("%u", settings.SerialNumber);
    if (config.NoteChanged) {
        writeNote(database, serialText, config.Note);
        config.NoteChanged = FALSE;
    }
    // With both flags set, the reset runs first. If the serialise call then throws, the reset is
    // already cleared and a further call does not repeat it.
    if (config.ResetToDefaults || config.SerializeUnit) {
        if (config.ResetToDefaults) {
            resetToDefaults(database, serialText, config);
            config.ResetToDefaults = FALSE;
        }
        if (config.SerializeUnit) {
            serializeUnit(database, serialText, config);
            config.SerializeUnit = FALSE;
        }
        // WriteAllSettings is skipped on this path, so it does not store the values held in the
        // record.
        return {DatabaseApplyResult::RequestsRan, {}};
    }
    DatabaseApplyResult result;
    if (!WriteAllSettings(database, settings.SerialNumber, settings, result.errorText))
        result.outcome = DatabaseApplyResult::WriteFailed;
    return result;
}
