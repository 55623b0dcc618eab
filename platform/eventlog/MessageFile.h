#pragma once
// Event message files: the texts an event source registers for its events,
// kept as a string table ("id<TAB>text" lines, see platform/strings). A line's
// id is the event's code, the low 16 bits of the event id, as event viewers
// show it. In a text, %1, %2, ... stand for the event's insertion strings
// and %% for a percent sign.

#include "platform/WinTypes.h"
#include "platform/strings/StringTable.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::eventlog {

// A message file loaded as data, as a module is loaded to render its texts;
// nothing when it cannot be read.
[[nodiscard]] std::optional<StringTable> loadMessageModule(const std::string& messageFile);

// The event's text from a loaded module, with its insertion strings. When
// there is none, the last error says why, as the system's message formatter
// sets it: ERROR_RESOURCE_DATA_NOT_FOUND for a module with no texts at all,
// ERROR_MR_MID_NOT_FOUND for none for the event, ERROR_INVALID_PARAMETER for
// a text that names an insertion string not given, ERROR_SUCCESS for a text
// that comes out empty.
[[nodiscard]] std::optional<std::string> formatEventMessage(const StringTable& module, DWORD eventId,
                                                            const std::vector<std::string>& inserts);

// The event's text from a message file; nothing when the file cannot be read
// or the text cannot be formatted.
[[nodiscard]] std::optional<std::string> renderEventMessage(const std::string& messageFile, DWORD eventId,
                                                            const std::vector<std::string>& inserts);

// A message text with its insertion strings in place; nothing when it names
// one that is not given.
[[nodiscard]] std::optional<std::string> insertStrings(const std::string& text,
                                                       const std::vector<std::string>& inserts);

// "%NAME%" replaced by the environment variable's value; names that are not
// set stay as they are. Nothing when the result is longer than maxLength.
[[nodiscard]] std::optional<std::string> expandEnvironmentStrings(const std::string& text,
                                                                  std::size_t maxLength);

} // namespace platform::eventlog
