#pragma once
// The dormant device routines' server database: the look-ups and procedures
// they ask for, over an open connection its caller owns. Every value is a
// bound parameter.

#include "database/CountryIdLookup.h"
#include "platform/odbc/OdbcConnection.h"
#include "records/ServerDatabaseAccess.h"

class ServerDeviceDatabase : public ServerDatabaseAccess {
public:
    explicit ServerDeviceDatabase(platform::odbc::OdbcConnection& database)
        : m_database(database), m_countries(database) {}

    [[nodiscard]] std::optional<LONG> CountryIdOfCode(DWORD countryCode) override;
    [[nodiscard]] bool StoreUserUpdate(std::span<const BYTE> answer) override;

    [[nodiscard]] std::optional<std::vector<BYTE>> StoredMessage(DWORD messageId) override;
    [[nodiscard]] std::optional<std::vector<BYTE>> DeviceMessage(DWORD unitSerialNumber) override;
    [[nodiscard]] std::optional<std::vector<BYTE>> CountryMessage(DWORD countryCode) override;
    [[nodiscard]] bool SetForceToDeleteDatabase(DWORD unitSerialNumber) override;

    [[nodiscard]] std::optional<LONG> CountryOfPcb(DWORD pcbSerialNumber) override;
    [[nodiscard]] std::optional<float> PreferredFirmwareOfPcb(DWORD pcbSerialNumber) override;
    [[nodiscard]] std::optional<float> FirmwareVersion(DWORD deviceType, LONG countryId) override;
    [[nodiscard]] std::vector<FirmwareRow> FirmwareRows(float version, DWORD deviceType,
                                                        LONG countryId) override;
    // Throws DbError.
    std::string UpdateFirmwareInTorvaIISettings(DWORD unitSerialNumber, float version) override;

    [[nodiscard]] std::optional<DWORD> PcbSerialOfUnit(DWORD unitSerialNumber) override;
    [[nodiscard]] std::optional<DWORD> UnitSerialOfPcb(DWORD pcbSerialNumber) override;
    // Throws DbError.
    void UpdatePCBSerialNumber(DWORD unitSerialNumber, DWORD pcbSerialNumber) override;

private:
    // Devices.ID_Device of the unit whose SerialNumber is the number's text.
    [[nodiscard]] std::optional<LONG> DeviceIdOfUnit(DWORD unitSerialNumber);
    // TorvaIISettings.ID_Device of the row whose PcbSerialNumber is the number's text.
    [[nodiscard]] std::optional<LONG> DeviceIdOfPcb(DWORD pcbSerialNumber);

    platform::odbc::OdbcConnection& m_database;
    ServerCountryIds m_countries;
};
