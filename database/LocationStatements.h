#pragma once
// The statements of the location-data reader, as the server database runs
// them, for the plain reader and the keep-alive reader; and how their
// placeholders are filled.

#include <initializer_list>
#include <string>
#include <string_view>

struct LocationStatements {
    const char* downloadedTypes;             // S1: serial number
    const char* databasesToDownload;         // S2: serial number
    const char* databasesDownloaded;         // S3: serial number twice
    const char* downloadedDatabaseOfCountry; // S4: serial, country, serial, country, country
    const char* fullSet;                     // S5: database, type list
    const char* deletedSet; // S6: downloaded database, downloaded types, new database, type list
    const char* changedSet; // S7: as S6
    const char* newSet;     // S8: as S6
};

[[nodiscard]] const LocationStatements& PlainReaderStatements();
[[nodiscard]] const LocationStatements& KeepAliveReaderStatements();

// Replaces each "%u", "% u", "%s" and "% s" in turn by the next value; the
// space flag changes nothing for these.
[[nodiscard]] std::string FillPlaceholders(std::string_view stored,
                                           std::initializer_list<std::string> values);
