/*
 * Runs four fixed statements on one unit's download choices through a shared helper that binds the
 * code and the serial number. The two deletes let errors pass to the caller, while the two reads
 * go through ChoiceValue, which turns a failure into an empty result. Subselects in the statements
 * translate the code and the serial number into the database's own IDs.
 */
#include "database/DownloadChoiceStatements.h"

#include "platform/odbc/BoundField.h"

#include <string>
#include <variant>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::OdbcConnection;
using platform::odbc::TextType;

namespace {

// In each of these four statements the code's marker comes before the serial number's.
// RunForChoice binds by position, so a new statement has to keep that order.
constexpr const char kDeleteCountry[] =
    "delete from Db2Download where (ID_Country = (select ID_Country from Countries where Code = ?)) AND "
    "(ID_Device = (select ID_Device from Devices where SerialNumber = ?))";
constexpr const char kDeleteLocationType[] =
    "DELETE FROM LocationTypes2Download WHERE (ID_Type = (SELECT ID_Type FROM Types WHERE Type_code = ?)) "
    "AND "
    "(ID_Device = (SELECT ID_Device FROM Devices WHERE SerialNumber = ?) )";
constexpr const char kCountryMaps[] =
    "select DownloadMaps from Db2Download where (ID_Country = (select ID_Country from Countries where Code = "
    "?)) AND (ID_Device = (select ID_Device from Devices where SerialNumber = ?))";
constexpr const char kTypeWarn[] = "select Warn from LocationTypes2Download where (ID_Type = (select ID_Type "
                                   "from Types where Type_code = ?)) "
                                   "AND (ID_Device = (select ID_Device from Devices where SerialNumber = ?))";

// Runs the statement with the code and the serial number's text bound in that order.
platform::odbc::OdbcStatement RunForChoice(OdbcConnection& database, const char* statement,
                                           DWORD serialNumber, LONG code) {
    // The serial number is compared as text, so it is bound as text with one extra place: 12345 is
    // bound with length 6.
    std::string serial = std::to_string(serialNumber);
    // The fields carry the addresses of code and serial, and both live until the statement has
    // run.
    const BoundField parameters[] = {
        {"", FieldKind::Long, 0, Direction::In, TextType::Varchar, &code},
        {"", FieldKind::Text, static_cast<int>(serial.size()) + 1, Direction::In, TextType::Varchar, &serial},
    };
    platform::odbc::OdbcStatement run = database.newStatement();
    run.bindParameters(parameters);
    run.executeDirect(database.nativeText(statement));
    return run;
}

std::optional<LONG> ChoiceValue(OdbcConnection& database, const char* statement, DWORD serialNumber,
                                LONG code) {
    // Covers the running of the statement as well as the reading, so an error at any step ends in
    // the empty result below.
    try {
        platform::odbc::OdbcStatement query = RunForChoice(database, statement, serialNumber, code);
        // Leaves early when there is no column to read or no row for this unit and code.
        if (query.resultColumnCount() < 1 || !query.fetch())
            return std::nullopt;
        const platform::odbc::DbVariant value =
            query.readVariant(1, platform::odbc::VariantRequest::ColumnType);
        // Only a LONG counts; a value of another kind, NULL among them, falls through to the empty
        // result.
        if (const auto* number = std::get_if<LONG>(&value))
            return *number;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// The finished statement is dropped, so the caller does not learn whether a row was there to
// delete.
void DeleteCountryToDownload(OdbcConnection& database, DWORD serialNumber, LONG countryCode) {
    (void)RunForChoice(database, kDeleteCountry, serialNumber, countryCode);
}

void DeleteLocationTypeToDownload(OdbcConnection& database, DWORD serialNumber, LONG typeCode) {
    (void)RunForChoice(database, kDeleteLocationType, serialNumber, typeCode);
}

std::optional<LONG> DownloadMapsOfCountry(OdbcConnection& database, DWORD serialNumber, LONG countryCode) {
    return ChoiceValue(database, kCountryMaps, serialNumber, countryCode);
}

std::optional<LONG> WarnOfLocationType(OdbcConnection& database, DWORD serialNumber, LONG typeCode) {
    return ChoiceValue(database, kTypeWarn, serialNumber, typeCode);
}
