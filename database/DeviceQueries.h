#pragma once
// Queries the device link's dormant routines open: first-generation settings rows, sunrise times, messages,
// firmware images.

#include "database/FirstGenerationSettingsMembers.h"
#include "database/ServerProcedure.h"

#include <string>

// A first-generation unit's device row joined with its settings row. Opened as
// a dynaset with the filter "SerialNumber = N'%u'".
class CDeviceSettings : public ServerQuery<CDeviceSettings>, public FirstGenerationRowMembers {
public:
    explicit CDeviceSettings(platform::odbc::OdbcConnection* database);
    [[nodiscard]] static const QueryTable<CDeviceSettings>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    LONG m_ID_Device = 0;
    std::string m_SerialNumber;
    int m_Score = 0;
    LONG m_ID_Setting = 0;
    LONG m_ID_Device2 = 0;
    LONG m_CountryCode = 0;
};

// The table form: the SELECT of the four columns, the filter as WHERE clause.
class CSunrise : public ServerQuery<CSunrise> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSunrise>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    LONG m_ID_Sunrise = 0;
    LONG m_DayOfYear = 0;
    LONG m_Sunrise = 0;
    LONG m_Sunset = 0;
};

class CSelectMess : public StatementQuery<CSelectMess> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectMess>& Table();

    std::vector<BYTE> m_Message;
};

// Firmware images; the opener sets a filter.
class CSelFir : public ServerQuery<CSelFir> {
public:
    explicit CSelFir(platform::odbc::OdbcConnection* database);
    [[nodiscard]] static const QueryTable<CSelFir>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    LONG m_ID_Rec = 0;
    LONG m_ID_Country = 0;
    LONG m_DeviceType = 0;
    float m_Version = 0;
    std::vector<BYTE> m_Data;
    std::vector<BYTE> m_Message;
};

class CSelectMessage : public StatementQuery<CSelectMessage> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectMessage>& Table();

    std::vector<BYTE> m_Message;
};

class CSelectSnWithPCB : public ServerQuery<CSelectSnWithPCB> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectSnWithPCB>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_PCBSerialNumber = 0; // not bound
    std::string m_SerialNumber;
};

class CSelectLocForDev : public StatementQuery<CSelectLocForDev> {
public:
    explicit CSelectLocForDev(platform::odbc::OdbcConnection* database);
    [[nodiscard]] static const QueryTable<CSelectLocForDev>& Table();

    LONG m_ID_DevType = 0;
    LONG m_ID_Type = 0;
    LONG m_Multipoint = 0;
};

// The statements and filters the device link's openers give these queries.
namespace device_statements {

inline constexpr const char kDeviceSettingsFilter[] = "SerialNumber = N'%u'";
inline constexpr const char kSunriseFilter[] = "DayOfYear = %s";
inline constexpr const char kKtMessage[] = "select Message from KtMessages where ID_Message = %u";
inline constexpr const char kUnitMessage[] = "SELECT TorvaIISettings.Message AS Message FROM TorvaIISettings "
                                             "INNER JOIN Devices ON TorvaIISettings.ID_Device "
                                             "= Devices.ID_Device WHERE (Devices.SerialNumber = N'%u')";
inline constexpr const char kCountryMessage[] = "select Message from Countries where Code = %u";
inline constexpr const char kFirmwareFilter[] =
    "(ABS(Version - %.1f) < 0.01) AND (DeviceType = %u) AND (ID_Country = %d)";

} // namespace device_statements
