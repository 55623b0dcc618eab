/*
 * Fills one unit's settings record by running a chain of database queries. The settings row comes
 * first, because it supplies the settings, device and country ids that key the later steps; a unit
 * without a row ends the chain before the record is touched. The dates, countries, location types
 * and radar bands follow, then the country texts if asked for, and the first step that fails twice
 * stops the rest. Failures are collected in one error text, which is logged only when the whole
 * read fails. The public step functions only open their recordsets, while the reader class walks
 * the rows.
 */
#include "database/SettingsRead.h"

#include "common/Utility.h"
#include "database/DownloadSlots.h"
#include "database/SettingsRowExchange.h"
#include "database/SettingsRowFields.h"
#include "database/SettingsText.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <utility>

using platform::odbc::OdbcConnection;

namespace {

// Slots and codes of the download selections. Codes outside these ranges
// are ignored: they would index outside the arrays or over their fixed slots.
constexpr std::size_t kCountrySlots = 32;
constexpr std::size_t kLocationTypeSlots = 256;
constexpr BYTE kFixedSlotValue = 3;

// What each step adds to the error text when the database fails it.
constexpr const char kSettingsFailure[] = "\nCouldn't get device settings from db - ";
constexpr const char kDatesFailure[] = "\nCouldn't get date from settings - ";
constexpr const char kDb2DownloadFailure[] = "\nCouldn't get Db2Download - ";
constexpr const char kLocationTypesFailure[] = "\nCouldn't get location types - ";
constexpr const char kRadarBandsFailure[] = "\nCouldn't get radar bands - ";
constexpr const char kCountryFailure[] = "\nCouldn't get countries - ";

// Runs one part of a step; a database failure is described in errorText.
template <class Body> BOOL Attempt(const char* failureText, std::string& errorText, Body body) {
    // Only DbError becomes a FALSE result; other exceptions leave the function and end the read.
    try {
        body();
        return TRUE;
    } catch (const DbError& error) {
        // Appends, so the text of a first attempt is still there when the second one fails too.
        errorText += failureText + error.m_strError;
        return FALSE;
    }
}

// Closes the recordset when open, sets its statement and opens it.
template <class Recordset>
BOOL OpenQuery(Recordset& recordset, std::string statement, const char* failureText, std::string& errorText) {
    return Attempt(failureText, errorText, [&] {
        // A retry reuses the same recordset, which may still be open if the failure came while its
        // rows were being read.
        if (recordset.IsOpen()) {
            recordset.Close();
        }
        recordset.m_strSQL = std::move(statement);
        recordset.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    });
}

// Hands every row of an opened query to the action.
template <class Recordset, class RowAction>
BOOL ReadRows(Recordset& recordset, const char* failureText, std::string& errorText, RowAction action) {
    return Attempt(failureText, errorText, [&] {
        // The recordset is opened forward only, so its rows can be walked just once per opening.
        // An empty result runs no action and counts as success.
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            action(recordset);
        }
    });
}

// A step tried twice on the same recordset.
template <class Step> bool TryTwice(std::string& errorText, Step step) {
    if (step()) {
        return true;
    }
    // Stays in the text even if the second attempt works, so a later failure is logged together
    // with the earlier ones that were overcome.
    errorText += "... Retrying.";
    return step() != FALSE;
}

void TakeCountryText(std::string& field, const std::string& column, std::size_t length) {
    // A text already in the record wins over the country's. The column is trimmed before it is
    // cut, so leading blanks do not use up the permitted length.
    if (field.empty()) {
        field = FirstCharacters(TrimBlanks(column), length);
    }
}

} // namespace

std::optional<DWORD> DeviceTypeOfSerial(DWORD serialNumber) {
    // The top byte of the serial number is read as a character: 0x52000001 shifted right by 24
    // gives 0x52, which is 'R', so the type is 0. Any other letter gives no type, which callers
    // must tell apart from type 0.
    switch (serialNumber >> 24) {
    case 'R':
        return 0;
    case 'M':
        return 3;
    case 'C':
        return 6;
    default:
        return std::nullopt;
    }
}

BOOL ReadStepSettings(OdbcConnection&, CCallReadTorvaIISettings& recordset, DWORD serial,
                      std::string& errorText) {
    return Attempt(kSettingsFailure, errorText, [&] {
        if (recordset.IsOpen()) {
            recordset.Close();
        }
        // Set again on each attempt, as decimal text, because the procedure takes the serial
        // number as a string.
        recordset.m_SerialNumber = platform::formatString("%u", serial);
        recordset.Execute();
    });
}

BOOL ReadStepDates(OdbcConnection&, CGetDateTimeFromTorvaIISettings& recordset, LONG settingsId,
                   std::string& errorText) {
    // The cast matches the unsigned %u placeholder: id 1234 ends the statement with
    // (ID_TorvaIISetting = 1234). The text is built before OpenQuery runs, so building it is not
    // covered by the DbError handling.
    return OpenQuery(
        recordset,
        platform::formatString(settings_statements::kSettingsDates, static_cast<unsigned>(settingsId)),
        kDatesFailure, errorText);
}

BOOL ReadStepDb2Download(OdbcConnection&, CSelectCountryDbToDownload& recordset, LONG deviceId,
                         std::string& errorText) {
    return OpenQuery(
        recordset,
        platform::formatString(settings_statements::kCountryDbToDownload, static_cast<unsigned>(deviceId)),
        kDb2DownloadFailure, errorText);
}

BOOL ReadStepLocationTypes(OdbcConnection&, CSelectLocaTypesFlagsToDownload& recordset, LONG deviceId,
                           std::string& errorText) {
    return OpenQuery(recordset,
                     platform::formatString(settings_statements::kLocaTypesFlagsToDownload,
                                            static_cast<unsigned>(deviceId)),
                     kLocationTypesFailure, errorText);
}

BOOL ReadStepRadarBands(OdbcConnection&, CSelectRadarBandFlags& recordset, LONG deviceId,
                        std::string& errorText) {
    // Opening is all that happens here; the caller still has to walk the rows, as QueryStep does.
    return OpenQuery(
        recordset,
        platform::formatString(settings_statements::kRadarBandFlags, static_cast<unsigned>(deviceId)),
        kRadarBandsFailure, errorText);
}

BOOL ReadStepCountry(OdbcConnection&, CSelectCountries& recordset, LONG countryId, std::string& errorText) {
    return OpenQuery(
        recordset,
        platform::formatString(settings_statements::kCountryById, static_cast<unsigned>(countryId)),
        kCountryFailure, errorText);
}

namespace {

class SettingsReader {
public:
    // Keeps references to the connection and the record, so both must outlive the reader.
    SettingsReader(OdbcConnection& database, DWORD serial, TorvaIISettings& settings)
        : m_database(database), m_serial(serial), m_settings(settings) {}

    // Failed when a step failed twice; the failures are then in ErrorText.
    SettingsReadResult Read(bool fillFromCountry) {
        bool hasSettingsRow = false;
        if (!ReadSettingsRow(hasSettingsRow)) {
            return SettingsReadResult::Failed;
        }
        // Has to be checked before the other steps, whose keys are still 0 when there was no row.
        if (!hasSettingsRow) {
            return SettingsReadResult::NoSettingsRow;
        }
        // The && chain runs the steps from left to right and stops at the first failure, so the
        // parts after it are not read. ReadCountry runs only when the caller asked for it.
        if (!(ReadDates() && ReadCountries() && ReadLocationTypes() && ReadRadarBands() &&
              (!fillFromCountry || ReadCountry()))) {
            return SettingsReadResult::Failed;
        }
        // Replaces the record's device type when the serial letter is known; otherwise the field
        // keeps the value it had.
        if (const std::optional<DWORD> type = DeviceTypeOfSerial(m_serial)) {
            m_settings.DeviceType = *type;
        }
        return SettingsReadResult::Read;
    }
    [[nodiscard]] const std::string& ErrorText() const { return m_errorText; }

private:
    bool ReadSettingsRow(bool& hasSettingsRow) {
        CCallReadTorvaIISettings row(&m_database);
        if (!TryTwice(m_errorText,
                      [&] { return ReadStepSettings(m_database, row, m_serial, m_errorText); })) {
            return false;
        }
        // The member starts at 0, and an id of 0 is taken to mean that the unit has no settings
        // row. That is still a successful step, so it is not retried.
        hasSettingsRow = row.m_ID_TorvaIISetting != 0;
        if (hasSettingsRow) {
            RecordFromSettingsRow(row, m_settings);
            m_settings.SpareSettings.fill(0); // the unit's own flags: the database holds none
            // These three ids are the keys of the later queries and are available only from this
            // row.
            m_settingsId = row.m_ID_TorvaIISetting;
            m_deviceId = row.m_ID_Device;
            m_countryId = row.m_ID_Country;
        }
        return true;
    }

    // A query step: its routine, then its rows, both tried again on a failure.
    template <class Recordset, class Routine, class RowAction>
    bool QueryStep(LONG key, Routine routine, const char* failureText, RowAction action) {
        Recordset recordset(&m_database);
        // The attempt covers both opening and walking the rows, so a failure halfway through runs
        // the query again from its first row. If opening fails, the && skips the walk.
        return TryTwice(m_errorText, [&] {
            return routine(m_database, recordset, key, m_errorText) &&
                   ReadRows(recordset, failureText, m_errorText, action);
        });
    }

    bool ReadDates() {
        bool first = true;
        return QueryStep<CGetDateTimeFromTorvaIISettings>(
            m_settingsId, ReadStepDates, kDatesFailure, [&](const CGetDateTimeFromTorvaIISettings& row) {
                // exchange returns the old value and stores false, so the body runs for the first
                // row only. With no rows the record's dates stay as they were.
                if (std::exchange(first, false)) {
                    m_settings.DatabaseVersion = row.m_DatabaseVersion;
                    m_settings.LastUpdate = row.m_LastUpdate;
                }
            });
    }

    bool ReadCountries() {
        std::vector<BYTE>& countries = m_settings.CountryFlags;
        return QueryStep<CSelectCountryDbToDownload>(
            m_deviceId,
            [&](OdbcConnection& database, CSelectCountryDbToDownload& recordset, LONG key,
                std::string& errorText) {
                // Cleared inside the routine, so a second attempt starts from zeros and keeps
                // nothing from rows read before a failure.
                countries.assign(kCountrySlots, 0);
                return ReadStepDb2Download(database, recordset, key, errorText);
            },
            kDb2DownloadFailure,
            [&](const CSelectCountryDbToDownload& row) {
                // The negative test must come before the cast below, which would turn -1 into a
                // huge index.
                if (row.m_Code < 0 || row.m_Code > kLastCountryCode) {
                    return;
                }
                const auto code = static_cast<std::size_t>(row.m_Code);
                // Code 40, if accepted, grows 32 slots to 41, and the slots in between become 0,
                // meaning not chosen.
                if (code >= countries.size()) {
                    countries.resize(code + 1, 0);
                }
                // The mask keeps the low byte, so 0x102 contributes 0x02; the kCountryChosen bits
                // are then added whatever the row held. If two rows have the same code, the later
                // one wins.
                countries[code] = static_cast<BYTE>((row.m_DownloadMaps & 0xFF) | kCountryChosen);
            });
    }

    bool ReadLocationTypes() {
        std::vector<BYTE>& types = m_settings.LocationTypeFlags;
        const bool read = QueryStep<CSelectLocaTypesFlagsToDownload>(
            m_deviceId,
            [&](OdbcConnection& database, CSelectLocaTypesFlagsToDownload& recordset, LONG key,
                std::string& errorText) {
                types.assign(kLocationTypeSlots, 0);
                return ReadStepLocationTypes(database, recordset, key, errorText);
            },
            kLocationTypesFailure,
            [&](const CSelectLocaTypesFlagsToDownload& row) {
                // A type code without a slot gives no value, and its row is skipped.
                if (const std::optional<std::size_t> slot = SlotOfTypeCode(row.m_Type_code)) {
                    // A selected type is stored as 3 with a warning and 1 without; a type that has
                    // no row keeps the 0 from the clearing.
                    types[*slot] = row.m_Warn != 0 ? 3 : 1;
                }
            });
        if (read) {
            // Written after the rows, so these slots end up with the fixed value whatever the
            // query returned. After a failed read they are not set.
            types[kNoTypeSlot] = kFixedSlotValue;
            std::fill(types.begin() + kFirstTrailingSlot, types.end(), kFixedSlotValue);
        }
        return read;
    }

    bool ReadRadarBands() {
        bool first = true;
        return QueryStep<CSelectRadarBandFlags>(m_deviceId, ReadStepRadarBands, kRadarBandsFailure,
                                                [&](const CSelectRadarBandFlags& row) {
                                                    if (std::exchange(first, false)) {
                                                        // Replaces the whole vector, so its length
                                                        // afterwards is that of the first row's value.
                                                        m_settings.RadarBandFlags = row.m_RadarBandFlags;
                                                    }
                                                });
    }

    bool ReadCountry() {
        return QueryStep<CSelectCountries>(
            m_countryId, ReadStepCountry, kCountryFailure, [&](const CSelectCountries& row) {
                // Runs after the settings row has been copied into the record, so the country only
                // fills texts that are still empty at that point. Each text is cut to its own
                // maximum length.
                TakeCountryText(m_settings.DialupNumber, row.m_DialupNumber, kDialupNumberLength);
                TakeCountryText(m_settings.InternationalDialCode, row.m_InternationalDialCode,
                                kInternationalDialCodeLength);
                TakeCountryText(m_settings.HomeCountryDialCode, row.m_HomeCountryDialCode,
                                kHomeCountryDialCodeLength);
            });
    }

    OdbcConnection& m_database;
    const DWORD m_serial;
    TorvaIISettings& m_settings;
    // Collects the messages of every step and attempt, in the order they occurred.
    std::string m_errorText;
    LONG m_settingsId = 0;
    LONG m_deviceId = 0;
    LONG m_countryId = 0;
};

} // namespace

SettingsReadResult ReadUnitSettings(OdbcConnection& database, DWORD serialNumber, TorvaIISettings& settings,
                                    BOOL fillFromCountry) {
    SettingsReader reader(database, serialNumber, settings);
    // Comparing with FALSE turns any BOOL other than zero into true.
    const SettingsReadResult result = reader.Read(fillFromCountry != FALSE);
    if (result == SettingsReadResult::Failed) {
        LogMessage("ReadSettings: failed: " + reader.ErrorText(), TRACE_ERROR);
    }
    return result;
}

BOOL ReadSettings(OdbcConnection& database, DWORD serialNumber, TorvaIISettings& settings,
                  BOOL fillFromCountry) {
    // A missing settings row also gives TRUE, so a caller that must know whether the record was
    // filled needs ReadUnitSettings instead.
    return ReadUnitSettings(database, serialNumber, settings, fillFromCountry) != SettingsReadResult::Failed
               ? TRUE
               : FALSE;
}
