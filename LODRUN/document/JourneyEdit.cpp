/*
 * Converts line breaks between the edit control and the database, and writes an edited journey as
 * three updates in one transaction. An error returns before the commit.
 */
#include "LODRUN/document/JourneyEdit.h"

#include "LODRUN/document/PointQueries.h"

using namespace platform::localdb;

namespace {

constexpr const char* kSetNote = "UPDATE Points SET Note = ?1 WHERE ID_Point = ?2";
constexpr std::string_view kEditStep = "storing the journey's addresses and note";

// The SQL must take the text as its first parameter and the point's id as its second. Empty text
// is written too, so a cleared field also becomes empty in the database.
DbStatus setText(const LocalDatabase& db, const char* sql, const std::string& text, DWORD pointId) {
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(sql, kEditStep, statement); !prepared.ok())
        return prepared;
    StatementRun run(statement.get());
    run.bind(1, std::string_view(text)).bind(2, std::int64_t{pointId});
    return db.status(run.step(), kEditStep);
}

} // namespace

std::string StoredNote(std::string_view edited) {
    std::string stored;
    for (std::size_t i = 0; i < edited.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while an LF that already follows a CR gets no second one.
        if (edited[i] == '\n' && (i == 0 || edited[i - 1] != '\r'))
            stored += '\r';
        stored += edited[i];
    }
    return stored;
}

std::string EditedNote(std::string_view stored) {
    std::string edited;
    // Only a CR directly before an LF is dropped; a lone CR stays, also at the end of the text.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != '\r' || i + 1 == stored.size() || stored[i + 1] != '\n')
            edited += stored[i];
    return edited;
}

DbStatus WriteJourneyEdit(const LocalDatabase& db, const JourneyRecord& journey) {
    WriteTransaction transaction(db);
    if (DbStatus begun = transaction.begin(); !begun.ok())
        return begun;
    if (DbStatus start = setText(db, kSetPointAddress, journey.startAddress, journey.startPointId);
        !start.ok())
        return start;
    // Must follow the start address: for a journey of one point both updates hit the same row and
    // the later one remains.
    if (DbStatus end = setText(db, kSetPointAddress, journey.endAddress, journey.endPointId); !end.ok())
        return end;
    if (DbStatus note = setText(db, kSetNote, journey.note, journey.startPointId); !note.ok())
        return note;
    return transaction.commit();
}
