/*
 * Sends one unit's settings record to the database through stored procedure calls and turns
 * exceptions into BOOL results with a text. WriteAllSettings runs the settings row, then the flag
 * reset when it applies, then the country and location type selections, and stops at the first
 * step that fails twice. Each step builds its calls inside WriteStep, which catches what they
 * throw. A retried selection starts again from its first entry, so entries already written are
 * sent once more.
 */
#include "database/SettingsWrite.h"

#include "database/DownloadProcedures.h"
#include "database/DownloadSlots.h"
#include "database/SettingsProcedures.h"
#include "database/SettingsRowExchange.h"
#include "database/WriteTorvaIISettings.h"
#include "platform/text/StringFormat.h"

using platform::odbc::OdbcConnection;

namespace {

constexpr std::size_t kUnsentTrailingSlots = 10;

// Runs one write; a failure is described in errorText as "\nCouldn't <what> - ...".
template <class Body>
BOOL WriteStep(const char* databaseFailure, const char* otherFailure, std::string& errorText, Body body) {
    // The body builds its procedure object as well as executing it, so a failure in either lands
    // in these handlers.
    try {
        body();
        return TRUE;
    } catch (const DbError& error) {
        errorText += databaseFailure + error.m_strError;
    } catch (...) {
        errorText += otherFailure;
    }
    return FALSE;
}

// Decimal text, because the procedures take the serial number as a string member; %u keeps values
// above 2147483647 from turning negative.
std::string SerialText(DWORD serialNumber) {
    return platform::formatString("%u", serialNumber);
}

// A write step run again once when it fails, with "... Retrying" between.
template <class Step> bool WithRetry(std::string& working, Step step) {
    // Both tries append to the same working text, so after two failures it reads first message,
    // "... Retrying", second message. A success on the second try leaves the first message in it.
    if (step()) {
        return true;
    }
    working += "... Retrying";
    return step() != FALSE;
}

} // namespace

BOOL WriteSettings(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                   std::string& errorText) {
    return WriteStep("\nCouldn't write settings - ", "\nCouldn't write settings - Unexpected error",
                     errorText, [&] {
                         CCallWriteTorvaIISettings write(&database);
                         SettingsRowFromRecord(settings, write);
                         // Set after the record is copied in, so the caller's serial number is the
                         // one sent, whatever the copy left there.
                         write.m_SerialNumber = SerialText(serialNumber);
                         write.Execute();
                     });
}

BOOL ResetFlags(OdbcConnection& database, DWORD serialNumber, std::string& errorText) {
    return WriteStep("\nCouldn't reset flags - Unexpected error", "\nCouldn't reset flags - Unexpected error",
                     errorText, [&] {
                         CCallSetFlagsToZero reset(&database);
                         reset.m_SerialNumber = SerialText(serialNumber);
                         reset.Execute();
                     });
}

BOOL SetDb2Download(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                    std::string& errorText) {
    return WriteStep("\nCouldn't set Db2Download - ", "\nCouldn't set Db2Download - Unexpected error",
                     errorText, [&] {
                         const std::string serial = SerialText(serialNumber);
                         // Each entry leads to one call, an update or a delete, so a country that
                         // is not chosen is removed instead of skipped. The index itself is the
                         // country code.
                         for (std::size_t code = 0; code < settings.CountryFlags.size(); ++code) {
                             const BYTE entry = settings.CountryFlags[code];
                             if ((entry & kCountryChosen) != 0) {
                                 CCallUpdateDb2Download update(&database);
                                 update.m_SerialNumber = serial;
                                 update.m_CountryCode = static_cast<LONG>(code);
                                 update.m_Date = 0;
                                 // The masked bits go out as they are, unlike the warn flag of the
                                 // location types, which is turned into 1 or 0.
                                 update.m_DownloadMaps = entry & kCountryMaps;
                                 update.Execute();
                             } else {
                                 CCallDeleteFromDb2Download remove(&database);
                                 remove.m_SerialNumber = serial;
                                 remove.m_CountryCode = static_cast<LONG>(code);
                                 remove.Execute();
                             }
                         }
                     });
}

BOOL SetLocationTypes2Download(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                               std::string& errorText) {
    return WriteStep("\nCouldn't set LocationTypes2Download - ",
                     "\nCouldn't set LocationTypes2Download - Unexpected error", errorText, [&] {
                         const std::string serial = SerialText(serialNumber);
                         const std::vector<BYTE>& slots = settings.LocationTypeFlags;
                         // The last ten slots are never sent, nor the slot of no type.
                         for (std::size_t slot = 0; slot + kUnsentTrailingSlots < slots.size(); ++slot) {
                             if (slot == kNoTypeSlot) {
                                 continue;
                             }
                             if ((slots[slot] & kTypeChosen) != 0) {
                                 CCallUpdateLocationTypes2Download update(&database);
                                 update.m_SerialNumber = serial;
                                 update.m_TypeCode = TypeCodeOfSlot(slot);
                                 update.m_bWarn = (slots[slot] & kTypeWarns) != 0 ? 1 : 0;
                                 update.Execute();
                             } else {
                                 CCallDeleteFromLocationTypes2Download remove(&database);
                                 remove.m_SerialNumber = serial;
                                 remove.m_TypeCode = TypeCodeOfSlot(slot);
                                 remove.Execute();
                             }
                         }
                     });
}

BOOL WriteAllSettings(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                      std::string& errorText) {
    // Messages collect here and reach errorText only through fail, so a step that succeeds on its
    // second try leaves the caller's text unchanged if the other steps succeed too.
    std::string working;
    const auto fail = [&] {
        errorText += working;
        return FALSE;
    };
    if (!WithRetry(working, [&] { return WriteSettings(database, serialNumber, settings, working); })) {
        return fail();
    }
    working.clear();
    // This extra procedure is called only when the record's Flags are 0; it is given no flag
    // value, just the serial number.
    if (settings.Flags == 0) {
        working += "... Retrying";
        // The && runs the second call only if the first failed, and the step fails only if both
        // did.
        if (!ResetFlags(database, serialNumber, working) && !ResetFlags(database, serialNumber, working)) {
            return fail();
        }
    }
    working.clear();
    if (!WithRetry(working, [&] { return SetDb2Download(database, serialNumber, settings, working); })) {
        return fail();
    }
    if (!WithRetry(working,
                   [&] { return SetLocationTypes2Download(database, serialNumber, settings, working); })) {
        return fail();
    }
    return TRUE;
}
