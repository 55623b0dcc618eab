/*
 * Keeps one record per country in an ordered map; the two halves are filled independently, meet in
 * EntryOf, and are read back by position.
 */
#include "database/LocationDatabaseMap.h"

#include <iterator>

// Indexing the map creates a default entry for a new key, so whichever half arrives first leaves
// the other at 0.
LocationDatabaseEntry& LocationDatabaseMap::EntryOf(LONG countryId) {
    LocationDatabaseEntry& entry = m_entries[countryId];
    entry.ID_Country = countryId;
    return entry;
}

void LocationDatabaseMap::AddToDownload(LONG countryId, LONG databaseId, std::time_t issued, int maps) {
    LocationDatabaseEntry& entry = EntryOf(countryId);
    entry.NewDatabase = databaseId;
    entry.NewMaps = maps;
    entry.NewIssued = issued;
}

void LocationDatabaseMap::AddDownloaded(LONG countryId, LONG databaseId, std::time_t issued, int maps) {
    LocationDatabaseEntry& entry = EntryOf(countryId);
    entry.DownloadedDatabase = databaseId;
    entry.DownloadedMaps = maps;
    entry.DownloadedIssued = issued;
}

BOOL LocationDatabaseMap::GetEntryAt(int index, LocationDatabaseEntry& entry) const {
    if (index < 0 || index >= GetCount()) {
        return FALSE;
    }
    // Map iterators cannot jump, so this walks index steps; the check above keeps it from reaching
    // end().
    entry = std::next(m_entries.begin(), index)->second;
    return TRUE;
}
