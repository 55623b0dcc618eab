#pragma once
// Per country, the location database a unit has and the one it should get.

#include "platform/WinTypes.h"

#include <ctime>
#include <map>

struct LocationDatabaseEntry {
    LONG ID_Country = 0;
    LONG DownloadedDatabase = 0; // 0: the unit has none
    int DownloadedMaps = 0;
    LONG NewDatabase = 0; // 0: the country is not chosen for the unit
    int NewMaps = 0;      // non-zero: full location data, else heading data only
    std::time_t NewIssued = 0;
    std::time_t DownloadedIssued = 0;

    bool operator==(const LocationDatabaseEntry&) const = default;
};

// Entries are visited in ascending country key, so that the lists a reader
// builds do not depend on how the entries were stored.
class LocationDatabaseMap {
public:
    // Sets the to-download half, creating the entry when the country has none.
    void AddToDownload(LONG countryId, LONG databaseId, std::time_t issued, int maps);
    // Sets the downloaded half, creating the entry when the country has none.
    void AddDownloaded(LONG countryId, LONG databaseId, std::time_t issued, int maps);
    // The entry at the 0-based position; FALSE, entry unchanged, past the end.
    [[nodiscard]] BOOL GetEntryAt(int index, LocationDatabaseEntry& entry) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    LocationDatabaseEntry& EntryOf(LONG countryId);

    std::map<LONG, LocationDatabaseEntry> m_entries;
};
