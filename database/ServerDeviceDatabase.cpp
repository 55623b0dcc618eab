/*
 * Answers questions about units, their PCBs, firmware and stored messages from the server
 * database, and writes a few changes back. Devices holds the unit serial numbers and
 * TorvaIISettings the PCB serial numbers; ID_Device links the two, so going from one serial to the
 * other takes two lookups. Lookups built on SelectValue report a missing row, a failure and an
 * unexpected type alike, as nullopt. The two procedure calls that update rows do not catch
 * exceptions, so their callers must be ready for them.
 */
#include "database/ServerDeviceDatabase.h"

#include "database/DeviceLocationRecords.h"
#include "database/FirmwareSelection.h"
#include "database/OneValueLookups.h"
#include "database/SettingsProcedures.h"
#include "database/UnitProcedures.h"
#include "platform/text/StringFormat.h"

#include <charconv>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::TextType;

namespace {

// Serial numbers are stored as the decimal text of their 32-bit value.
std::string SerialText(DWORD serialNumber) {
    return platform::formatString("%u", serialNumber);
}

// The type asked for must be exactly the one the variant holds; no conversion is tried, so a LONG
// asked for as text gives nullopt.
template <class T> std::optional<T> ValueOf(const DbVariant& value) {
    if (const auto* found = std::get_if<T>(&value)) {
        return *found;
    }
    return std::nullopt;
}

// Fractional numbers arrive as double and are narrowed to float, which keeps about seven
// significant digits. A value held as LONG gives nullopt.
std::optional<float> SingleOf(const DbVariant& value) {
    if (const auto* number = std::get_if<double>(&value)) {
        return static_cast<float>(*number);
    }
    return std::nullopt;
}

// A serial number text read as "%u" reads it: the leading decimal digits.
std::optional<DWORD> SerialOf(const DbVariant& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        return std::nullopt;
    }
    // from_chars does not skip blanks itself, so they are stepped over first.
    const std::size_t start = text->find_first_not_of(" \t");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    DWORD number = 0;
    const auto [end, error] = std::from_chars(text->data() + start, text->data() + text->size(), number);
    // "123abc" gives 123. Text without a leading digit gives nullopt, and so does 4294967296,
    // which is one too large for a DWORD.
    return error == std::errc{} ? std::optional<DWORD>(number) : std::nullopt;
}

// One unit only, even when its serial number stands on several device rows;
// MIN picks the one row in both SQL dialects the statement goes to.
constexpr char kForceToDeleteDatabase[] =
    "UPDATE TorvaIISettings SET ForceToDeleteDatabase = 1 WHERE ID_Device "
    "IN (SELECT MIN(ID_Device) FROM Devices WHERE SerialNumber = ?)";

} // namespace

std::optional<LONG> ServerDeviceDatabase::CountryIdOfCode(DWORD countryCode) {
    return m_countries.CountryIdOfCode(countryCode);
}

bool ServerDeviceDatabase::StoreUserUpdate(std::span<const BYTE> answer) {
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes one argument, and the call would not compile.
    return ::StoreUserUpdate(m_database, static_cast<DWORD>(answer.size()), answer.data()) != FALSE;
}

std::optional<std::vector<BYTE>> ServerDeviceDatabase::StoredMessage(DWORD messageId) {
    // A lookup condition holds either a LONG or a string, so the DWORD has to be cast.
    return ValueOf<std::vector<BYTE>>(
        SelectValue(m_database, "Message", "KtMessages", {{"ID_Message", static_cast<LONG>(messageId)}}));
}

// The unit's serial number is not looked up in TorvaIISettings directly: Devices first gives the
// ID_Device under which the settings row is found.
std::optional<std::vector<BYTE>> ServerDeviceDatabase::DeviceMessage(DWORD unitSerialNumber) {
    const std::optional<LONG> device = DeviceIdOfUnit(unitSerialNumber);
    if (!device) {
        return std::nullopt;
    }
    return ValueOf<std::vector<BYTE>>(
        SelectValue(m_database, "Message", "TorvaIISettings", {{"ID_Device", *device}}));
}

std::optional<std::vector<BYTE>> ServerDeviceDatabase::CountryMessage(DWORD countryCode) {
    return ValueOf<std::vector<BYTE>>(
        SelectValue(m_database, "Message", "Countries", {{"Code", static_cast<LONG>(countryCode)}}));
}

// The result tells whether the statement ran without an exception, not whether a row changed. For
// an unknown serial number MIN yields null, and the IN test then matches no settings row.
bool ServerDeviceDatabase::SetForceToDeleteDatabase(DWORD unitSerialNumber) {
    try {
        // The parameter points at this string, so it is a named variable that outlives the
        // statement. Its length includes the terminating null: 4294967295 has 10 digits and is
        // bound with 11.
        std::string serial = SerialText(unitSerialNumber);
        const std::vector<BoundField> parameters{{"", FieldKind::Text, static_cast<int>(serial.size()) + 1,
                                                  Direction::In, TextType::Varchar, &serial}};
        platform::odbc::OdbcStatement statement = m_database.newStatement();
        statement.bindParameters(parameters);
        statement.executeDirect(m_database.nativeText(kForceToDeleteDatabase));
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<LONG> ServerDeviceDatabase::CountryOfPcb(DWORD pcbSerialNumber) {
    return ValueOf<LONG>(SelectValue(m_database, "ID_Country", "TorvaIISettings",
                                     {{"PcbSerialNumber", SerialText(pcbSerialNumber)}}));
}

std::optional<float> ServerDeviceDatabase::PreferredFirmwareOfPcb(DWORD pcbSerialNumber) {
    return SingleOf(SelectValue(m_database, "PreferredFirmware", "TorvaIISettings",
                                {{"PcbSerialNumber", SerialText(pcbSerialNumber)}}));
}

std::optional<float> ServerDeviceDatabase::FirmwareVersion(DWORD deviceType, LONG countryId) {
    return SingleOf(SelectValue(m_database, "Version", "Firmware",
                                {{"DeviceType", static_cast<LONG>(deviceType)}, {"ID_Country", countryId}}));
}

std::vector<FirmwareRow> ServerDeviceDatabase::FirmwareRows(float version, DWORD deviceType, LONG countryId) {
    try {
        return SelectFirmwareRows(m_database, version, deviceType, countryId);
    } catch (...) {
        // An empty list therefore means either that no row matched or that the query failed.
        return {};
    }
}

std::string ServerDeviceDatabase::UpdateFirmwareInTorvaIISettings(DWORD unitSerialNumber, float version) {
    CCallUpdateFirmwareInTorvaIISettings procedure(&m_database);
    procedure.m_PCBSerialNumber = SerialText(unitSerialNumber);
    procedure.m_Firmware = version;
    procedure.Execute();
    // Read after Execute, so the caller gets whatever serial number the member holds once the call
    // is done.
    return procedure.m_SerialNumber;
}

std::optional<DWORD> ServerDeviceDatabase::PcbSerialOfUnit(DWORD unitSerialNumber) {
    const std::optional<LONG> device = DeviceIdOfUnit(unitSerialNumber);
    if (!device) {
        return std::nullopt;
    }
    // SerialOf accepts only a string, hence the request for text instead of the column's own type.
    return SerialOf(SelectValue(m_database, "PcbSerialNumber", "TorvaIISettings", {{"ID_Device", *device}},
                                VariantRequest::Text));
}

// The reverse of PcbSerialOfUnit: the settings row gives the ID_Device, and Devices then gives the
// unit's serial number.
std::optional<DWORD> ServerDeviceDatabase::UnitSerialOfPcb(DWORD pcbSerialNumber) {
    const std::optional<LONG> device = DeviceIdOfPcb(pcbSerialNumber);
    if (!device) {
        return std::nullopt;
    }
    return SerialOf(
        SelectValue(m_database, "SerialNumber", "Devices", {{"ID_Device", *device}}, VariantRequest::Text));
}

void ServerDeviceDatabase::UpdatePCBSerialNumber(DWORD unitSerialNumber, DWORD pcbSerialNumber) {
    // Both serial numbers are passed as decimal text, the form in which the lookups search for
    // them.
    CCallUpdatePCBSerialNumber procedure(&m_database);
    procedure.m_SerialNumber = SerialText(unitSerialNumber);
    procedure.m_PCBSerialNumber = SerialText(pcbSerialNumber);
    procedure.Execute();
}

std::optional<LONG> ServerDeviceDatabase::DeviceIdOfUnit(DWORD unitSerialNumber) {
    return ValueOf<LONG>(
        SelectValue(m_database, "ID_Device", "Devices", {{"SerialNumber", SerialText(unitSerialNumber)}}));
}

std::optional<LONG> ServerDeviceDatabase::DeviceIdOfPcb(DWORD pcbSerialNumber) {
    return ValueOf<LONG>(SelectValue(m_database, "ID_Device", "TorvaIISettings",
                                     {{"PcbSerialNumber", SerialText(pcbSerialNumber)}}));
}
