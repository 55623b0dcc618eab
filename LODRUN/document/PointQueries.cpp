/*
 * Reads and changes the recorded points of one device through prepared SQLite statements. The
 * reading queries find the device from its serial inside the SQL and pass each row to the caller's
 * sink in order of point number. Deleting and retyping take a device number instead, which
 * FindDeviceId supplies. Each function returns a DbStatus, and rows already handed over before an
 * error are not taken back.
 */
#include "LODRUN/document/PointQueries.h"

using namespace platform::localdb;

namespace {

// One device row per serial, the first when there were more. The points
// are read in table order, which is number order: one forward pass that
// never sorts, and no index on the points for the sync program to keep up.
#define DEVICE_OF_SERIAL                                                                                     \
    "(SELECT ID_Device FROM Devices WHERE SerialNumber = :serial ORDER BY ID_Device LIMIT 1)"
constexpr const char* kPointsOfDevice =
    "FROM Points NOT INDEXED WHERE (Points.ID_Device = " DEVICE_OF_SERIAL ")";
// One journey: its points by number, straight from the table's key.
constexpr const char* kPointRangeOfDevice = "FROM Points WHERE (Points.ID_Device = " DEVICE_OF_SERIAL
                                            ") AND (Points.ID_Point BETWEEN :first AND :last)";
// rowOf reads these by position, so the order here and there must agree, and the point number has
// to stay last.
constexpr const char* kPointColumns =
    "SELECT Points.DateTime, Points.Latitude, Points.Longitude, "
    "Points.StartOfJourney, Points.JourneyType, Points.Address, Points.Note, "
    "Points.ID_Point ";
constexpr const char* kByNumber = " ORDER BY Points.ID_Point";
constexpr const char* kFindDevice = "SELECT " DEVICE_OF_SERIAL;
constexpr const char* kSerialNumbers =
    "SELECT Devices.SerialNumber FROM Devices ORDER BY Devices.SerialNumber";
// Both ends of the range are included. The device condition spares points of other devices whose
// numbers fall between them.
constexpr const char* kDeleteRange =
    "DELETE FROM Points WHERE ID_Device = :device AND ID_Point BETWEEN :first AND :last";
constexpr const char* kRetypeRange =
    "UPDATE Points SET JourneyType = :type WHERE ID_Device = :device AND ID_Point BETWEEN :first AND :last";

// Binds by parameter name, so the order of parameters in the SQL does not matter. A name that the
// statement lacks has index 0 and is skipped silently, so a misspelt one shows up as a parameter
// left NULL, not as an error. It keeps only a pointer and a reference, and must not outlive the
// statement or the run.
class NamedBinding {
public:
    NamedBinding(sqlite3_stmt* statement, StatementRun& run) : m_statement(statement), m_run(run) {}

    NamedBinding& bind(const char* name, std::string_view text) {
        if (const int index = sqlite3_bind_parameter_index(m_statement, name); index > 0)
            m_run.bind(index, text);
        return *this;
    }
    NamedBinding& bind(const char* name, std::int64_t number) {
        if (const int index = sqlite3_bind_parameter_index(m_statement, name); index > 0)
            m_run.bind(index, number);
        return *this;
    }

private:
    sqlite3_stmt* m_statement;
    StatementRun& m_run;
};

// The text is fetched before its length, because fetching may convert the value and the length
// must be that of the converted text. A NULL column gives an empty view. The view points into
// SQLite's memory and is good only until the statement moves on.
std::string_view textOf(sqlite3_stmt* statement, int column) {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return chars ? std::string_view(chars, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string_view();
}

// Columns in the order of kPointColumns; a query may leave the last ones out.
PointRow rowOf(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    PointRow row;
    row.dateTime = textOf(statement, 0);
    row.latitude = static_cast<float>(sqlite3_column_double(statement, 1));
    row.longitude = static_cast<float>(sqlite3_column_double(statement, 2));
    // Only the low 16 bits count: 1 and 65537 both mark a start.
    row.startOfJourney = (sqlite3_column_int64(statement, 3) & 0xFFFF) == 1;
    // Still the database's code, where 0 is Uncategorized; RecordTypeOf makes the record's code
    // from it.
    row.journeyType = sqlite3_column_int64(statement, 4);
    // The full column list has eight entries, the short one of ReadPointsFrom six; only the full
    // one carries address and note.
    if (columns > 7) {
        row.address = textOf(statement, 5);
        row.note = textOf(statement, 6);
    }
    // Index 7 in the full list and 5 in the short one.
    row.pointId = static_cast<DWORD>(sqlite3_column_int64(statement, columns - 1));
    return row;
}

template <class Bind>
DbStatus readRows(const LocalDatabase& db, const std::string& sql, std::string_view step, Bind bind,
                  const PointRowSink& sink) {
    // Declared first so that it is destroyed last, after the run and the binding that refer to it.
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(sql.c_str(), step, statement); !prepared.ok())
        return prepared;
    StatementRun run(statement.get());
    NamedBinding binding(statement.get(), run);
    bind(binding);
    int rc = SQLITE_ROW;
    // The sink runs while the statement is still open, once per row. Only the status returned
    // after the loop tells whether the rows were complete.
    while ((rc = run.step()) == SQLITE_ROW)
        sink(rowOf(statement.get()));
    return db.status(rc, step);
}

// One step carries out the whole change. A range that matches no point is not reported as such.
template <class Bind>
DbStatus runChange(const LocalDatabase& db, const char* sql, std::string_view step, Bind bind) {
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(sql, step, statement); !prepared.ok())
        return prepared;
    StatementRun run(statement.get());
    NamedBinding binding(statement.get(), run);
    bind(binding);
    return db.status(run.step(), step);
}

} // namespace

std::string FilteredPointsSql(const FilterClause& filter) {
    // The parentheses keep an OR inside the filter from reaching past the device condition. The
    // filter's SQL must not be empty, since "AND ()" is a syntax error.
    return std::string(kPointColumns) + kPointsOfDevice + " AND (" + filter.sql + ")" + kByNumber;
}

DbStatus ReadFilteredPoints(const LocalDatabase& db, const std::string& serial, const FilterClause& filter,
                            const PointRowSink& sink) {
    return readRows(
        db, FilteredPointsSql(filter), "reading the journeys",
        [&](NamedBinding& binding) {
            binding.bind(":serial", serial);
            // The optional parts are bound under fixed names, so the filter's SQL must use these
            // same names for whatever it sets.
            if (filter.from)
                binding.bind(":from", *filter.from);
            if (filter.to)
                binding.bind(":to", *filter.to);
            if (filter.toJourneys)
                binding.bind(":toFirst", std::int64_t{filter.toJourneys->first})
                    .bind(":toLast", std::int64_t{filter.toJourneys->last});
        },
        sink);
}

DbStatus ReadPointsFrom(const LocalDatabase& db, const std::string& serial, const std::string& from,
                        const PointRowSink& sink) {
    // The two zeros hold the places of latitude and longitude, so that rowOf finds the start flag
    // and type at positions 3 and 4. The bound is inclusive.
    const std::string sql =
        std::string("SELECT Points.DateTime, 0, 0, Points.StartOfJourney, Points.JourneyType, "
                    "Points.ID_Point ") +
        kPointsOfDevice + " AND (Points.DateTime >= :from)" + kByNumber;
    return readRows(
        db, sql, "finding the journey's end",
        [&](NamedBinding& binding) { binding.bind(":serial", serial).bind(":from", from); }, sink);
}

// Both numbers are included: 5 to 9 gives at most five points, and a first above the last gives
// none.
DbStatus ReadPointRange(const LocalDatabase& db, const std::string& serial, DWORD first, DWORD last,
                        const PointRowSink& sink) {
    const std::string sql = std::string(kPointColumns) + kPointRangeOfDevice + kByNumber;
    return readRows(
        db, sql, "reading the points",
        [&](NamedBinding& binding) {
            binding.bind(":serial", serial)
                .bind(":first", std::int64_t{first})
                .bind(":last", std::int64_t{last});
        },
        sink);
}

DbStatus FindDeviceId(const LocalDatabase& db, const std::string& serial,
                      std::optional<std::int64_t>& device) {
    // Emptied first, so an unknown serial and a failed query both leave it empty; the status tells
    // them apart.
    device.reset();
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(kFindDevice, "finding the device", statement); !prepared.ok())
        return prepared;
    StatementRun run(statement.get());
    NamedBinding(statement.get(), run).bind(":serial", serial);
    const int rc = run.step();
    // The query selects a subquery's value, so it returns a row even for an unknown serial, with
    // NULL in it. Hence the test for null as well as for a row.
    if (rc == SQLITE_ROW && !run.isNull(0))
        device = run.number(0);
    return db.status(rc, "finding the device");
}

// The list is sorted by serial but not made unique: a serial held by two device rows appears
// twice. After an error it may be partly filled.
DbStatus ReadSerialNumbers(const LocalDatabase& db, std::vector<std::string>& serials) {
    serials.clear();
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(kSerialNumbers, "listing the devices", statement); !prepared.ok())
        return prepared;
    StatementRun run(statement.get());
    int rc = SQLITE_ROW;
    while ((rc = run.step()) == SQLITE_ROW)
        serials.push_back(run.text(0));
    return db.status(rc, "listing the devices");
}

DbStatus DeletePointRange(const LocalDatabase& db, std::int64_t device, DWORD first, DWORD last) {
    return runChange(db, kDeleteRange, "deleting the journey", [&](NamedBinding& binding) {
        binding.bind(":device", device).bind(":first", std::int64_t{first}).bind(":last", std::int64_t{last});
    });
}

// The type is written as given, so the caller passes the database's code, 0 for Uncategorized, not
// the record's 4.
DbStatus SetPointRangeType(const LocalDatabase& db, std::int64_t device, DWORD first, DWORD last,
                           DWORD databaseType) {
    return runChange(db, kRetypeRange, "changing the journey's type", [&](NamedBinding& binding) {
        binding.bind(":type", std::int64_t{databaseType})
            .bind(":device", device)
            .bind(":first", std::int64_t{first})
            .bind(":last", std::int64_t{last});
    });
}
