#pragma once
// What the edit dialog changes of a journey: both addresses and the note,
// stored on its first and last point.

#include "LODRUN/document/JourneyRecords.h"
#include "platform/localdb/LocalDatabase.h"

#include <string>
#include <string_view>

// Each field holds at most this many characters as stored.
inline constexpr std::size_t kMostEditedCharacters = 254;

// A note is stored with CR LF line breaks; an edit control breaks lines with LF alone.
[[nodiscard]] std::string StoredNote(std::string_view edited);
[[nodiscard]] std::string EditedNote(std::string_view stored);

// The start address and the note on the first point, the end address on the
// last (so a journey of one point keeps the end address). All or nothing.
[[nodiscard]] platform::localdb::DbStatus WriteJourneyEdit(const platform::localdb::LocalDatabase& db,
                                                           const JourneyRecord& journey);
