#include "database/SettingsRead.h"

#include "common/Utility.h"
#include "database/SettingsText.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using platform::odbc::OdbcConnection;

namespace {

// Record field widths in characters.
constexpr std::size_t kDialupNumberLength = 32;
constexpr std::size_t kInternationalDialCodeLength = 6;
constexpr std::size_t kHomeCountryDialCodeLength = 5;

// Slots and codes of the download selections. Codes outside these ranges
// are ignored: they would index outside the arrays or over their fixed slots.
constexpr std::size_t kCountrySlots = 32;
constexpr LONG kLastCountryCode = 255;
constexpr std::size_t kLocationTypeSlots = 256;
constexpr LONG kLastTypeCode = 245;
constexpr std::size_t kNoTypeSlot = 2;
constexpr std::size_t kFirstTrailingSlot = 246;
constexpr BYTE kFixedSlotValue = 3;
constexpr BYTE kCountryChosen = 0x80;

DWORD DecimalOf(const std::string& text) {
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
}

// What each step adds to the error text when the database fails it.
constexpr const char kSettingsFailure[] = "\nCouldn't get device settings from db - ";
constexpr const char kDatesFailure[] = "\nCouldn't get date from settings - ";
constexpr const char kDb2DownloadFailure[] = "\nCouldn't get Db2Download - ";
constexpr const char kLocationTypesFailure[] = "\nCouldn't get location types - ";
constexpr const char kRadarBandsFailure[] = "\nCouldn't get radar bands - ";
constexpr const char kCountryFailure[] = "\nCouldn't get countries - ";

// Runs one part of a step; a database failure is described in errorText.
template <class Body> BOOL Attempt(const char* failureText, std::string& errorText, Body body) {
    try {
        body();
        return TRUE;
    } catch (const DbError& error) {
        errorText += failureText + error.m_strError;
        return FALSE;
    }
}

// Closes the recordset when open, sets its statement and opens it.
template <class Recordset>
BOOL OpenQuery(Recordset& recordset, std::string statement, const char* failureText, std::string& errorText) {
    return Attempt(failureText, errorText, [&] {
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
    errorText += "... Retrying.";
    return step() != FALSE;
}

void FillFromSettingsRow(const CCallReadTorvaIISettings& row, TorvaIISettings& settings) {
    settings.SerialNumber = DecimalOf(row.m_SerialNumber);
    settings.ProtocolTimeout = row.m_ProtocolTimeout;
    settings.Flags = FirstCharacter(row.m_Flags.data());
    settings.WarningRange = row.m_WarningRange;
    settings.HeadingSensitive = row.m_HeadingSensitive;
    settings.Volume = row.m_Volume;
    settings.FirstBeep = row.m_FirstBeep;
    settings.Units = row.m_Units;
    settings.SpeedSensitive = row.m_SpeedSensitive;
    settings.AudioWarningStart = row.m_AudioWarningStart;
    settings.AutoRange = row.m_AutoRange;
    settings.MuteOnTouch = row.m_MuteOnTouch;
    settings.ContrastAdjust = row.m_ContrastAdjust;
    settings.ShowDebugInfo = row.m_ShowDebugInfo;
    settings.DayLightSaving = row.m_DayLightSaving;
    settings.TimeOffsetFromGMT = row.m_TimeOffsetFromGMT;
    settings.TrackInterval = row.m_TrackInterval;
    settings.SpareSettings.fill(0); // the unit's own flags: the database holds none
    settings.Language = row.m_Language;
    settings.SpeedType = row.m_SpeedType;
    settings.PositionFormat = row.m_PositionFormat;
    settings.DialupNumber = FirstCharacters(row.m_DialupNumber, kDialupNumberLength);
    settings.DialUpPrefix = FirstCharacter(row.m_DialUpPrefix);
    settings.InitFlag = row.m_InitFlag;
    settings.CountryCode = row.m_CountryCode;
    settings.UseInternationalDial = row.m_UseInternationalDial;
    settings.InternationalDialCode =
        FirstCharacters(row.m_InternationalDialCode, kInternationalDialCodeLength);
    settings.HomeCountryDialCode = FirstCharacters(row.m_HomeCountryDialCode, kHomeCountryDialCodeLength);
    settings.FreeMemory = static_cast<DWORD>(row.m_FreeMemory);
    settings.ForceToDownloadDataInterval = row.m_ForceToDownloadDataInterval;
    settings.Stolen = row.m_Stolen;
    settings.LastUpdate = row.m_LastUpdate;
    settings.IgnoreDeviceSettingsUpdate = row.m_IgnoreDeviceSettingsUpdate;
    settings.ResetOdoTo0 = row.m_ResetOdoTo0;
    settings.Firmware = row.m_Firmware;
    settings.TrackDisplayScale = row.m_TrackDisplayScale;
    settings.Mode = row.m_Mode;
    settings.UserSelectedCountry = row.m_UserSelectedCountry;
    settings.RadarBandFlags = row.m_RadarBandFlags;
    settings.X_Sensitivity = row.m_X_Sensitivity;
    settings.Ku_Sensitivity = row.m_Ku_Sensitivity;
    settings.K_Sensitivity = row.m_K_Sensitivity;
    settings.Ka_Sensitivity = row.m_Ka_Sensitivity;
    settings.RadarGeneralFlags = row.m_RadarGeneralFlags;
    settings.StealthSpeed = row.m_StealthSpeed;
    settings.RadarMuteSpeed = row.m_RadarMuteSpeed;
    settings.DefaultOnlineDisplay = row.m_DefaultOnlineDisplay;
    settings.DefaultOfflineDisplay = row.m_DefaultOfflineDisplay;
    settings.BacklightBrightness = row.m_BacklightBrightness;
    settings.BacklightOnatNightOnly = row.m_BacklightOnatNightOnly;
    settings.TopSpeedLogEnable = row.m_TopSpeedLogEnable;
    settings.TopSpeed = row.m_TopSpeed;
    settings.RadarEnable = row.m_RadarEnable;
    settings.StickySelections = row.m_StickySelections;
    settings.Odometer = row.m_Odometer;
    settings.VehicleProfile = row.m_VehicleProfile;
    settings.VehicleHeight = static_cast<float>(row.m_VehicleHeight / 100.0); // centimetres in the database
    settings.TravelManagerFlags = static_cast<BYTE>(row.m_TravelManagerFlags);
    settings.BussinessTotal = row.m_BussinessTotal;
    settings.CommuntingTotal = row.m_CommuntingTotal;
    settings.PrivateTotal = row.m_PrivateTotal;
    settings.ID_Country = row.m_ID_Country;
    settings.ID_Device = row.m_ID_Device;
    settings.ForceToDeleteDatabase = row.m_ForceToDeleteDatabase;
    settings.PcbSerialNumber = DecimalOf(row.m_PcbSerialNumber);
    settings.PreferredFirmware = row.m_PreferredFirmware;
    settings.FirstName = row.m_FirstName;
    settings.Surname = row.m_Surname;
    settings.Address = row.m_Address;
    settings.Postcode = row.m_Postcode;
    settings.DayPhone = row.m_DayPhone;
    settings.EvePhone = row.m_EvePhone;
    settings.MobPhone = row.m_MobPhone;
    settings.Email = row.m_Email;
    // Saving a record read without its sound address table would wipe the table.
    settings.SndAddr.fill(0);
    std::copy_n(row.m_SndAddr.begin(), std::min(row.m_SndAddr.size(), settings.SndAddr.size()),
                settings.SndAddr.begin());
    settings.SoundFlags = static_cast<BYTE>(row.m_SoundFlags);
    settings.SoundType = static_cast<BYTE>(row.m_SoundType);
    settings.LaserFlags = FirstCharacter(row.m_LaserFlags);
    settings.LaserStealthSpeed = row.m_LaserStealthSpeed;
    settings.LaserMuteSpeed = row.m_LaserMuteSpeed;
    settings.LaserWarningTime = row.m_LaserWarningTime;
    settings.WarningSpeed = row.m_WarningSpeed;
    settings.WarningFlag = FirstCharacter(row.m_WarningFlag);
    settings.AverageSpeed = row.m_AverageSpeed;
    settings.AverageSpeedCount = static_cast<DWORD>(row.m_AverageSpeedCount);
    settings.LaserMuteTime = row.m_LaserMuteTime;
    settings.RadarMuteTime = row.m_RadarMuteTime;
    settings.ChipVersion = row.m_ChipVersion;
    settings.TTFF = row.m_TTFF;
    settings.AverageTTFF = row.m_AverageTTFF;
    settings.TTFFCount = row.m_TTFFCount;
    settings.BacklightColour = row.m_BacklightColour;
    settings.LocationsNum = static_cast<DWORD>(row.m_LocationsNum);
    settings.AlarmBacklightColour = row.m_AlarmBacklightColour;
    settings.CarriedByte1 = row.m_CarriedByte1;
    settings.CarriedByte2 = row.m_CarriedByte2;
    settings.VariableSpeedLimitWarningSpeed = row.m_VariableSpeedLimitWarningSpeed;
}

void TrimDialTexts(CCallReadTorvaIISettings& row) {
    row.m_DialupNumber = TrimTrailingBlanks(row.m_DialupNumber);
    row.m_DialUpPrefix = TrimTrailingBlanks(row.m_DialUpPrefix);
    row.m_InternationalDialCode = TrimTrailingBlanks(row.m_InternationalDialCode);
    row.m_HomeCountryDialCode = TrimTrailingBlanks(row.m_HomeCountryDialCode);
}

void TakeCountryText(std::string& field, const std::string& column, std::size_t length) {
    if (field.empty()) {
        field = FirstCharacters(TrimBlanks(column), length);
    }
}

// The slot of a type code: codes 1 and 2 one below, the rest their own.
std::size_t SlotOfTypeCode(LONG code) {
    return static_cast<std::size_t>(code <= 2 ? code - 1 : code);
}

} // namespace

std::optional<DWORD> DeviceTypeOfSerial(DWORD serialNumber) {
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
        recordset.m_SerialNumber = platform::formatString("%u", serial);
        recordset.Execute();
    });
}

BOOL ReadStepDates(OdbcConnection&, CGetDateTimeFromTorvaIISettings& recordset, LONG settingsId,
                   std::string& errorText) {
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
    SettingsReader(OdbcConnection& database, DWORD serial, TorvaIISettings& settings)
        : m_database(database), m_serial(serial), m_settings(settings) {}

    // Failed when a step failed twice; the failures are then in ErrorText.
    SettingsReadResult Read(bool fillFromCountry) {
        bool hasSettingsRow = false;
        if (!ReadSettingsRow(hasSettingsRow)) {
            return SettingsReadResult::Failed;
        }
        if (!hasSettingsRow) {
            return SettingsReadResult::NoSettingsRow;
        }
        if (!(ReadDates() && ReadCountries() && ReadLocationTypes() && ReadRadarBands() &&
              (!fillFromCountry || ReadCountry()))) {
            return SettingsReadResult::Failed;
        }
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
        hasSettingsRow = row.m_ID_TorvaIISetting != 0;
        if (hasSettingsRow) {
            TrimDialTexts(row);
            FillFromSettingsRow(row, m_settings);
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
        return TryTwice(m_errorText, [&] {
            return routine(m_database, recordset, key, m_errorText) &&
                   ReadRows(recordset, failureText, m_errorText, action);
        });
    }

    bool ReadDates() {
        bool first = true;
        return QueryStep<CGetDateTimeFromTorvaIISettings>(
            m_settingsId, ReadStepDates, kDatesFailure, [&](const CGetDateTimeFromTorvaIISettings& row) {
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
                countries.assign(kCountrySlots, 0);
                return ReadStepDb2Download(database, recordset, key, errorText);
            },
            kDb2DownloadFailure,
            [&](const CSelectCountryDbToDownload& row) {
                if (row.m_Code < 0 || row.m_Code > kLastCountryCode) {
                    return;
                }
                const auto code = static_cast<std::size_t>(row.m_Code);
                if (code >= countries.size()) {
                    countries.resize(code + 1, 0);
                }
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
                // Code 0 has no slot.
                if (row.m_Type_code < 1 || row.m_Type_code > kLastTypeCode) {
                    return;
                }
                types[SlotOfTypeCode(row.m_Type_code)] = row.m_Warn != 0 ? 3 : 1;
            });
        if (read) {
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
                                                        m_settings.RadarBandFlags = row.m_RadarBandFlags;
                                                    }
                                                });
    }

    bool ReadCountry() {
        return QueryStep<CSelectCountries>(
            m_countryId, ReadStepCountry, kCountryFailure, [&](const CSelectCountries& row) {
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
    std::string m_errorText;
    LONG m_settingsId = 0;
    LONG m_deviceId = 0;
    LONG m_countryId = 0;
};

} // namespace

SettingsReadResult ReadUnitSettings(OdbcConnection& database, DWORD serialNumber, TorvaIISettings& settings,
                                    BOOL fillFromCountry) {
    SettingsReader reader(database, serialNumber, settings);
    const SettingsReadResult result = reader.Read(fillFromCountry != FALSE);
    if (result == SettingsReadResult::Failed) {
        LogMessage("ReadSettings: failed: " + reader.ErrorText(), TRACE_ERROR);
    }
    return result;
}

BOOL ReadSettings(OdbcConnection& database, DWORD serialNumber, TorvaIISettings& settings,
                  BOOL fillFromCountry) {
    return ReadUnitSettings(database, serialNumber, settings, fillFromCountry) != SettingsReadResult::Failed
               ? TRUE
               : FALSE;
}
