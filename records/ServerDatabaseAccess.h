#pragma once
// What the dormant device routines ask of the server database: stored
// pictures, firmware rows and versions, the two serial numbers of a unit and
// the procedures that record them. The server database access implements it;
// every value travels as a bound parameter there.
//
// Look-ups give nothing when there is no row or no value, and also when the
// database fails: they never throw. Procedure calls throw std::exception on
// a database error.

#include "platform/WinTypes.h"
#include "records/SettingsCodec.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// One row of the table Firmware.
struct FirmwareRow {
    LONG ID_Rec = 0;
    LONG ID_Country = 0;
    DWORD DeviceType = 0;
    float Version = 0;
    std::vector<BYTE> Data;    // the image: records of 4 bytes, a 16-bit length L and L bytes
    std::vector<BYTE> Message; // a picture to show while programming, or empty
};

class ServerDatabaseAccess : public CountryIdSource {
public:
    // Stores one REQ_GET_NEXT_USER_UPDATE answer; false when it was refused or failed.
    [[nodiscard]] virtual bool StoreUserUpdate(std::span<const BYTE> answer) = 0;

    // Message of KtMessages where ID_Message = id.
    [[nodiscard]] virtual std::optional<std::vector<BYTE>> StoredMessage(DWORD messageId) = 0;
    // TorvaIISettings.Message of the unit whose Devices.SerialNumber is given.
    [[nodiscard]] virtual std::optional<std::vector<BYTE>> DeviceMessage(DWORD unitSerialNumber) = 0;
    // Message of Countries where Code = code.
    [[nodiscard]] virtual std::optional<std::vector<BYTE>> CountryMessage(DWORD countryCode) = 0;
    // Sets ForceToDeleteDatabase of the unit's settings row; false on a database error.
    [[nodiscard]] virtual bool SetForceToDeleteDatabase(DWORD unitSerialNumber) = 0;

    // TorvaIISettings.ID_Country where PcbSerialNumber = pcb.
    [[nodiscard]] virtual std::optional<LONG> CountryOfPcb(DWORD pcbSerialNumber) = 0;
    // TorvaIISettings.PreferredFirmware where PcbSerialNumber = pcb.
    [[nodiscard]] virtual std::optional<float> PreferredFirmwareOfPcb(DWORD pcbSerialNumber) = 0;
    // Firmware.Version where DeviceType = type and ID_Country = country.
    [[nodiscard]] virtual std::optional<float> FirmwareVersion(DWORD deviceType, LONG countryId) = 0;
    // The Firmware rows within 0.01 of the version, of the type and country.
    [[nodiscard]] virtual std::vector<FirmwareRow> FirmwareRows(float version, DWORD deviceType,
                                                                LONG countryId) = 0;
    // The procedure UpdateFirmwareInTorvaIISettings; its answer text.
    virtual std::string UpdateFirmwareInTorvaIISettings(DWORD unitSerialNumber, float version) = 0;

    // TorvaIISettings.PcbSerialNumber of the unit whose Devices.SerialNumber is given.
    [[nodiscard]] virtual std::optional<DWORD> PcbSerialOfUnit(DWORD unitSerialNumber) = 0;
    // Devices.SerialNumber of the settings row where PcbSerialNumber = pcb, read as a number.
    [[nodiscard]] virtual std::optional<DWORD> UnitSerialOfPcb(DWORD pcbSerialNumber) = 0;
    // The procedure UpdatePCBSerialNumber, both numbers as "%u" text.
    virtual void UpdatePCBSerialNumber(DWORD unitSerialNumber, DWORD pcbSerialNumber) = 0;
};
