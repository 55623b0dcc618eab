/*
 * Formats the current UTC time and inserts it with the speed through one parameterised statement,
 * which finds the device key from the serial number itself.
 */
#include "database/TopSpeedLog.h"

#include "platform/clock/Clock.h"

#include <ctime>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::TextType;

void InsertTopSpeed(const std::string& serialNumber, int speed, platform::odbc::OdbcConnection& database) {
    const std::time_t now = platform::clock().now();
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::string stampText = stamp;
    std::string serial = serialNumber;
    // The entries hold addresses of the locals, which must live until executeDirect has run. Their
    // order follows the question marks: speed, time, serial number.
    const BoundField parameters[] = {
        {"", FieldKind::Int, 0, Direction::In, TextType::Varchar, &speed},
        {"", FieldKind::Text, static_cast<int>(stampText.size()) + 1, Direction::In, TextType::Varchar,
         &stampText},
        {"", FieldKind::Text, static_cast<int>(serial.size()) + 1, Direction::In, TextType::Varchar, &serial},
    };
    platform::odbc::OdbcStatement insert = database.newStatement();
    insert.bindParameters(parameters);
    // Because the values come from a SELECT, a serial number missing from Devices adds no row.
    insert.executeDirect(
        database.nativeText("INSERT INTO TopSpeed (ID_Device, Speed, DateTimeStamp) SELECT ID_Device, ?, ? "
                            "FROM Devices WHERE SerialNumber = ?"));
}
