#pragma once
// The journey program's queries over "Data.mdb": every value bound, each
// statement stepped once, forward.

#include "LODRUN/document/FilterClause.h"
#include "LODRUN/document/JourneyCutter.h"
#include "platform/localdb/LocalDatabase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Writes one point's address: ?1 the address, ?2 the point's ID_Point.
inline constexpr const char* kSetPointAddress = "UPDATE Points SET Address = ?1 WHERE ID_Point = ?2";

using PointRowSink = std::function<void(const PointRow& row)>;

// The device's points under the filter, in ID_Point order.
[[nodiscard]] platform::localdb::DbStatus ReadFilteredPoints(const platform::localdb::LocalDatabase& db,
                                                             const std::string& serial,
                                                             const FilterClause& filter,
                                                             const PointRowSink& sink);
// The device's points from a time on (no address or note), in ID_Point order.
[[nodiscard]] platform::localdb::DbStatus ReadPointsFrom(const platform::localdb::LocalDatabase& db,
                                                         const std::string& serial, const std::string& from,
                                                         const PointRowSink& sink);
// The device's points from one point to another, both included, in ID_Point order.
[[nodiscard]] platform::localdb::DbStatus ReadPointRange(const platform::localdb::LocalDatabase& db,
                                                         const std::string& serial, DWORD first, DWORD last,
                                                         const PointRowSink& sink);
// The device's key; nothing when the serial has no row.
[[nodiscard]] platform::localdb::DbStatus FindDeviceId(const platform::localdb::LocalDatabase& db,
                                                       const std::string& serial,
                                                       std::optional<std::int64_t>& device);
// Every device's serial text, in text order.
[[nodiscard]] platform::localdb::DbStatus ReadSerialNumbers(const platform::localdb::LocalDatabase& db,
                                                            std::vector<std::string>& serials);
// One change to the points of a device from one point to another, both included.
[[nodiscard]] platform::localdb::DbStatus DeletePointRange(const platform::localdb::LocalDatabase& db,
                                                           std::int64_t device, DWORD first, DWORD last);
[[nodiscard]] platform::localdb::DbStatus SetPointRangeType(const platform::localdb::LocalDatabase& db,
                                                            std::int64_t device, DWORD first, DWORD last,
                                                            DWORD databaseType);

// The text of the filtered points query, for the log and the plan check.
[[nodiscard]] std::string FilteredPointsSql(const FilterClause& filter);
