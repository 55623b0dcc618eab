#pragma once
// Addresses from a read-only SQLite file: each address covers a small
// area, found through an R-tree index; a position inside several areas
// gets the address of the smallest. The layout is in the README. The
// areas around a position are read at once and kept, since a look-up
// probes many positions close together.

#include "LODRUN/document/AddressProbe.h"
#include "platform/registry/SqliteStatement.h"

#include <memory>
#include <string>
#include <vector>

// The program value that names the file; without it there is no look-up.
inline constexpr const char* kAddressFileValue = "AddressFile";

class SqliteAddressProbe : public AddressProbe {
public:
    // Fails when the file is missing, is no regular file or holds no address index.
    [[nodiscard]] static platform::localdb::DbStatus Open(const std::string& path,
                                                          std::unique_ptr<SqliteAddressProbe>& probe);
    // The file the program value names; fails as well when none is named.
    [[nodiscard]] static platform::localdb::DbStatus
    OpenConfigured(std::unique_ptr<SqliteAddressProbe>& probe);

    [[nodiscard]] platform::localdb::DbStatus AddressAt(float latitude, float longitude,
                                                        std::optional<std::string>& address) override;

private:
    struct Area {
        double minLatitude, maxLatitude, minLongitude, maxLongitude;
        std::int64_t id;
        std::string address;

        [[nodiscard]] bool Holds(double latitude, double longitude) const;
        [[nodiscard]] double Size() const;
    };

    SqliteAddressProbe() = default;
    [[nodiscard]] bool InWindow(double latitude, double longitude) const;
    [[nodiscard]] platform::localdb::DbStatus ReadWindowAround(double latitude, double longitude);

    // The statement goes before its connection.
    platform::registry::Connection m_db;
    platform::registry::PreparedStatement m_areasInWindow;
    // The areas that meet the window read last.
    Area m_window{};
    bool m_hasWindow = false;
    std::vector<Area> m_nearby;
};
