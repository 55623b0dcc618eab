/*
 * Works out which locations a unit must delete and which it must add, by comparing the databases
 * chosen for it with those it has downloaded, country by country. LocationReader first builds the
 * two type lists, then fills the country map from both sides, and only then picks full or change
 * mode, because the later statements are made from those lists and ids. The two public readers
 * share this class and differ in their ReaderVariant: the statements, the keep-alive requests and
 * the handling of failures. Results go straight into the caller's containers, so after FALSE or an
 * exception these may be partly filled.
 */
#include "database/LocationDataReader.h"

#include "common/Utility.h"
#include "database/LocationQueries.h"
#include "database/LocationStatements.h"
#include "database/OneValueLookups.h"
#include "database/SettingsProcedures.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <ctime>

using platform::odbc::OdbcConnection;

namespace {

// What a statement's failure does to the reader.
enum class Guard {
    None,                  // every failure leaves as an exception
    DatabaseErrors,        // a database error is logged and ends the read; others leave
    DatabaseErrorsQuietly, // as DatabaseErrors, and any other failure ends the read unlogged
    Everything,            // any failure ends the read unlogged
};

struct ReaderVariant {
    const char* name;
    const LocationStatements& statements;
    bool keepsAlive;
    // A country chosen but never downloaded sends the whole of every database.
    bool fullModeForNewCountry;
    // S1 reads the downloaded types, S2 the databases to download.
    Guard firstGuard; // S1 and S2
    // S3 lists the countries that have a downloaded database.
    Guard thirdGuard; // S3
    // The lookup for one country, then the full, deleted, changed and new sets.
    Guard laterGuard; // S4 to S8
};

// A database error in S1 to S3 makes this reader return FALSE, but one in S4 to S8 reaches the
// caller as an exception, so callers must be ready for both.
const ReaderVariant kPlainReader{"ReadTorvaIILocationData", PlainReaderStatements(), false,      true,
                                 Guard::DatabaseErrors,     Guard::DatabaseErrors,   Guard::None};
// Here a database error in any of S1 to S8 gives FALSE. Another kind of failure does so in S1 to
// S3, but leaves as an exception from S4 on.
const ReaderVariant kKeepAliveReader{
    "ReadLocDataAlive", KeepAliveReaderStatements(), true, false, Guard::DatabaseErrorsQuietly,
    Guard::Everything,  Guard::DatabaseErrors};

// A guarded statement failed: the read ends with FALSE.
struct ReadEnded {};

// The version every unit's database is compared with in the change mode.
std::time_t ReferenceDatabaseVersion() {
    std::tm local{};
    local.tm_year = 2002 - 1900;
    // Months count from 0, so 10 is November.
    local.tm_mon = 10;
    local.tm_mday = 3;
    local.tm_hour = 23;
    local.tm_min = 30;
    // Lets mktime work out daylight saving; the result depends on the local time zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Written as unsigned: -1 becomes 4294967295, not a text with a minus sign.
std::string Number(LONG value) {
    return std::to_string(static_cast<DWORD>(value));
}

// The lists are built with a comma after each code, so "1,4," becomes "1,4". An empty list stays
// empty, as pop_back() on an empty string is undefined.
void RemoveLastCharacter(std::string& list) {
    if (!list.empty()) {
        list.pop_back();
    }
}

// Serves a single run: it keeps references to the caller's objects, and m_downloadedTypes is not
// cleared between runs.
class LocationReader {
public:
    LocationReader(const ReaderVariant& variant, OdbcConnection& database, TorvaIISettings& settings,
                   const KeepAliveRequest* keepAlive, std::vector<LONG>& deleteIds,
                   std::vector<LocationDataItem>& addItems, LocationDatabaseMap& countryMap,
                   std::string& typeList)
        : m_variant(variant), m_database(database), m_settings(settings), m_keepAlive(keepAlive),
          m_deleteIds(deleteIds), m_addItems(addItems), m_countryMap(countryMap), m_typeList(typeList),
          m_serial(std::to_string(settings.SerialNumber)), m_locations(&database), m_databases(&database),
          m_lastKeepAlive(platform::clock().now()) {}

    BOOL Run() {
        try {
            // The three outputs are emptied but the country map is not, so entries the caller left
            // in it take part in the read.
            m_deleteIds.clear();
            m_addItems.clear();
            m_typeList.clear();
            BuildTypeList();
            ReadDownloadedTypes();
            ReadDatabasesToDownload();
            ReadDatabasesDownloaded();
            // Needs both sides of the map, so it must come after the two reads above.
            if (m_variant.fullModeForNewCountry && HasNewlyChosenCountry()) {
                m_settings.ForceToDeleteDatabase = 1;
            }
            if (m_settings.ForceToDeleteDatabase != 0) {
                SendEverything();
            } else {
                SendChanges();
            }
            return TRUE;
        } catch (const ReadEnded&) {
            return FALSE;
        }
    }

private:
    // The keep-alive reader asks the unit to stay when the time-out nears.
    void CheckKeepAlive() {
        // Acts two seconds before the time-out: with 30, the first check made 28 seconds or more
        // after the last request sends a new one.
        if (m_variant.keepsAlive &&
            platform::clock().now() - m_lastKeepAlive >= m_settings.ProtocolTimeout - 2) {
            SendKeepAlive();
        }
    }
    void SendKeepAlive() {
        // Guards the pointer as well, which is null for the plain reader.
        if (m_variant.keepsAlive) {
            (*m_keepAlive)();
            // Taken after the request returns, so the time it took does not count towards the next
            // interval.
            m_lastKeepAlive = platform::clock().now();
        }
    }

    // Runs the statement on the recordset and hands each row to the action;
    // rowCheck asks for a keep-alive check before each row.
    template <class Recordset, class RowAction>
    void ReadRows(Recordset& recordset, std::string statement, Guard guard, bool rowCheck, RowAction action) {
        try {
            // The same recordset object serves many statements, so the previous one is closed
            // before the text is replaced.
            recordset.Close();
            recordset.m_strSQL = std::move(statement);
            recordset.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
            for (; !recordset.IsEOF(); recordset.MoveNext()) {
                if (rowCheck) {
                    CheckKeepAlive();
                }
                // The action sees the recordset itself, so it must copy what it wants to keep
                // before the next MoveNext().
                action(recordset);
            }
            recordset.Close();
        } catch (const DbError& error) {
            if (guard == Guard::None) {
                throw;
            }
            if (guard != Guard::Everything) {
                LogFormat(TRACE_DEBUG3, "%s error: %s\n", m_variant.name, error.m_strError.c_str());
            }
            throw ReadEnded{};
        } catch (const ReadEnded&) {
            throw;
        } catch (...) {
            // The row action and the keep-alive request run inside the try, so their exceptions
            // come here too and follow the same guard.
            if (guard == Guard::DatabaseErrorsQuietly || guard == Guard::Everything) {
                throw ReadEnded{};
            }
            throw;
        }
    }

    void BuildTypeList() {
        const std::vector<BYTE>& slots = m_settings.LocationTypeFlags;
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            // This reader pairs slots 0 and 1 with codes 2 and 1; slot 2 is no type.
            if ((slots[slot] & 1) != 0 && slot != 2) {
                platform::appendFormat(m_typeList, "%u,", slot == 0 ? 2u : static_cast<unsigned>(slot));
            }
            CheckKeepAlive();
        }
        RemoveLastCharacter(m_typeList);
    }

    void ReadDownloadedTypes() {
        CSelectDownloadedLocations types(&m_database);
        ReadRows(types, FillPlaceholders(m_variant.statements.downloadedTypes, {m_serial}),
                 m_variant.firstGuard, true, [&](const CSelectDownloadedLocations& row) {
                     // These codes go with the downloaded database in Compared(), while m_typeList
                     // goes with the new one.
                     platform::appendFormat(m_downloadedTypes, "%u,", static_cast<unsigned>(row.m_Code));
                 });
        RemoveLastCharacter(m_downloadedTypes);
    }

    void ReadDatabasesToDownload() {
        std::string statement = FillPlaceholders(m_variant.statements.databasesToDownload, {m_serial});
        // Sent without looking at the clock: the checks run between rows, so none can happen while
        // the query is being opened.
        SendKeepAlive();
        ReadRows(m_databases, std::move(statement), m_variant.firstGuard, true,
                 [&](const CLocationDatabases& row) {
                     m_countryMap.AddToDownload(row.m_ID_Country, row.m_ID_Database, row.m_DateTimeIssued,
                                                row.m_Maps);
                 });
    }

    void ReadDatabasesDownloaded() {
        // The countries are gathered first because the lookup for each one reuses m_databases,
        // which would close the list while it was still being read.
        std::vector<LONG> countries;
        ReadRows(m_databases,
                 FillPlaceholders(m_variant.statements.databasesDownloaded, {m_serial, m_serial}),
                 m_variant.thirdGuard, true,
                 [&](const CLocationDatabases& row) { countries.push_back(row.m_ID_Country); });
        for (const LONG country : countries) {
            CheckKeepAlive();
            const std::string key = Number(country);
            ReadRows(m_databases,
                     FillPlaceholders(m_variant.statements.downloadedDatabaseOfCountry,
                                      {m_serial, key, m_serial, key, key}),
                     m_variant.laterGuard, false, [&](const CLocationDatabases& row) {
                         m_countryMap.AddDownloaded(row.m_ID_Country, row.m_ID_Database, row.m_DateTimeIssued,
                                                    row.m_Maps);
                     });
        }
    }

    [[nodiscard]] bool HasNewlyChosenCountry() const {
        LocationDatabaseEntry entry;
        for (int i = 0; m_countryMap.GetEntryAt(i, entry); ++i) {
            // An id of 0 means no database on that side: new 9 with downloaded 0 is a country the
            // unit has yet to receive.
            if (entry.NewDatabase != 0 && entry.DownloadedDatabase == 0) {
                return true;
            }
        }
        return false;
    }

    // Each row of the statement as an item with the data the entry's maps choice asks for.
    void AddItems(const std::string& statement, const LocationDatabaseEntry& entry, bool rowCheck) {
        // The choice of maps belongs to the country, so all rows of one statement get the same
        // kind of data.
        ReadRows(m_locations, statement, m_variant.laterGuard, rowCheck, [&](const CCompareLocations& row) {
            m_addItems.push_back(
                {row.m_ID_Location, row.m_ID_Database, entry.NewMaps != 0 ? row.m_Data : row.m_HeadingData});
        });
    }
    void DeleteRows(const std::string& statement, bool rowCheck) {
        ReadRows(m_locations, statement, m_variant.laterGuard, rowCheck,
                 [&](const CCompareLocations& row) { m_deleteIds.push_back(row.m_ID_Location); });
    }
    [[nodiscard]] std::string FullSet(LONG databaseId) const {
        return FillPlaceholders(m_variant.statements.fullSet, {Number(databaseId), m_typeList});
    }
    // The values go in as downloaded database with downloaded types, then new database with chosen
    // types. Swapping the pairs would turn the comparison round.
    [[nodiscard]] std::string Compared(const char* stored, const LocationDatabaseEntry& entry) const {
        return FillPlaceholders(stored, {Number(entry.DownloadedDatabase), m_downloadedTypes,
                                         Number(entry.NewDatabase), m_typeList});
    }

    // Fills only the add list; the delete list stays as empty as Run() made it.
    void SendEverything() {
        LocationDatabaseEntry entry;
        for (int i = 0; i < m_countryMap.GetCount(); ++i) {
            CheckKeepAlive();
            (void)m_countryMap.GetEntryAt(i, entry); // i is below GetCount()
            const std::string statement = FullSet(entry.NewDatabase);
            LogMessage(statement, TRACE_DEBUG3);
            AddItems(statement, entry, false);
        }
        // Reached only when all countries have been read. After a failure the flag stays set, so
        // another read with the same settings takes the full mode again.
        m_settings.ForceToDeleteDatabase = 0;
    }

    // Picks one of four actions for each country. With downloaded 7 and new 9, equal maps choices
    // lead to SendDifferences() and unequal ones to a full replacement; new 0 deletes the set of
    // 7; downloaded 0 with new 9 leads to SendNewCountry().
    void SendChanges() {
        LocationDatabaseEntry entry;
        for (int i = 0; i < m_countryMap.GetCount(); ++i) {
            CheckKeepAlive();
            (void)m_countryMap.GetEntryAt(i, entry); // i is below GetCount()
            // Tested first, since a comparison of the two databases would leave unchanged
            // locations with the old kind of data.
            if (entry.NewMaps != entry.DownloadedMaps && entry.DownloadedDatabase != 0 &&
                entry.NewDatabase != 0) {
                // The choice between full and heading data changed: replace everything.
                DeleteRows(FullSet(entry.DownloadedDatabase), false);
                AddItems(FullSet(entry.NewDatabase), entry, false);
            } else if (entry.NewDatabase == 0) {
                // The country is no longer chosen, so what the unit holds for it is deleted and
                // nothing is added.
                DeleteRows(FullSet(entry.DownloadedDatabase), true);
            } else if (entry.DownloadedDatabase != 0) {
                SendDifferences(entry);
            } else {
                SendNewCountry(entry);
            }
        }
    }

    void SendDifferences(const LocationDatabaseEntry& entry) {
        // This lookup runs outside ReadRows(), so the guards do not cover it: an exception from it
        // leaves Run() whichever reader is in use.
        const std::unique_ptr<DbVariant> newest = NewSelectMaxValue(
            m_database, "[DateTimeIssued]", "[LocationDatabases]", {{"[ID_Country]", entry.ID_Country}});
        const std::time_t newestIssue = TimeOf(*newest);
        // Overwrites the caller's settings. The new value is also what SendNewCountry() compares
        // with for countries later in the loop, and what StoreDatabaseVersion() would then write.
        m_settings.DatabaseVersion = ReferenceDatabaseVersion();
        // An issue time equal to the reference sends nothing, a later one sends the differences,
        // and a time of 0 sends them as well.
        if (m_settings.DatabaseVersion < newestIssue || newestIssue == 0) {
            DeleteRows(Compared(m_variant.statements.deletedSet, entry), true);
            ReadRows(m_locations, Compared(m_variant.statements.changedSet, entry), m_variant.laterGuard,
                     true, [&](const CCompareLocations& row) {
                         // There is no list for updates, so a changed location goes into both
                         // lists, once to delete and once to add.
                         m_deleteIds.push_back(row.m_ID_Location);
                         m_addItems.push_back({row.m_ID_Location, row.m_ID_Database,
                                               entry.NewMaps != 0 ? row.m_Data : row.m_HeadingData});
                     });
            AddItems(Compared(m_variant.statements.newSet, entry), entry, true);
        }
    }

    // Looks up when this unit downloaded the country. A time of 0, or one later than the settings'
    // database version, sends the full set; otherwise the country adds nothing. Like the lookup in
    // SendDifferences(), this one is not covered by the guards.
    void SendNewCountry(const LocationDatabaseEntry& entry) {
        const std::unique_ptr<DbVariant> downloaded =
            NewSelectValue(m_database, "[DateTime]", "[DbDownloaded]",
                           {{"[ID_Country]", entry.ID_Country}, {"[ID_Device]", m_settings.ID_Device}});
        const std::time_t downloadTime = TimeOf(*downloaded);
        if (m_settings.DatabaseVersion < downloadTime || downloadTime == 0) {
            AddItems(FullSet(entry.NewDatabase), entry, true);
        }
    }

    const ReaderVariant& m_variant;
    OdbcConnection& m_database;
    TorvaIISettings& m_settings;
    // Null for the plain reader, so it is used only behind the keepsAlive test.
    const KeepAliveRequest* m_keepAlive;
    std::vector<LONG>& m_deleteIds;
    std::vector<LocationDataItem>& m_addItems;
    LocationDatabaseMap& m_countryMap;
    std::string& m_typeList;
    const std::string m_serial;
    std::string m_downloadedTypes;
    CCompareLocations m_locations;
    CLocationDatabases m_databases;
    // Starts at construction, so the first interval runs from there and not from the first
    // statement.
    std::time_t m_lastKeepAlive;
};

} // namespace

BOOL ReadTorvaIILocationData(std::vector<LONG>& deleteIds, std::vector<LocationDataItem>& addItems,
                             LocationDatabaseMap& countryMap, OdbcConnection& database,
                             TorvaIISettings& settings, std::string& typeList) {
    // The reader is a temporary that ends with this statement, so the references it holds need to
    // last only for the call.
    return LocationReader(kPlainReader, database, settings, nullptr, deleteIds, addItems, countryMap,
                          typeList)
        .Run();
}

BOOL ReadLocDataAlive(std::vector<LONG>& deleteIds, std::vector<LocationDataItem>& addItems,
                      LocationDatabaseMap& countryMap, OdbcConnection& database, TorvaIISettings& settings,
                      std::string& typeList, const KeepAliveRequest& keepAlive) {
    // Passing the address is enough, since the request outlives the temporary reader.
    return LocationReader(kKeepAliveReader, database, settings, &keepAlive, deleteIds, addItems, countryMap,
                          typeList)
        .Run();
}

// Neither reader calls this, so saving the version is a separate step for the caller. It writes
// the value the settings hold now, which a read in change mode may have replaced. The result is
// TRUE whenever the function returns, so it tells the caller nothing more than that no exception
// was thrown.
BOOL StoreDatabaseVersion(OdbcConnection& database, const TorvaIISettings& settings) {
    CCallUpdateDbVersion update(&database);
    update.m_SerialNumber = platform::formatString("%u", settings.SerialNumber);
    update.m_DatabaseVersion = settings.DatabaseVersion;
    update.Execute();
    return TRUE;
}
