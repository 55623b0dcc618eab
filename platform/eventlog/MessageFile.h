#pragma once
// Event message files: the texts an event source registers for its events,
// kept as a string table ("id<TAB>text" lines, see platform/strings). A line's
// id is the event's code, the low 16 bits of the event id, as event viewers
// show it. In a text, %1, %2, ... stand for the event's insertion strings
// and %% for a percent sign.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::eventlog {

// The event's text with its insertion strings; nothing when the file cannot
// be read, has no text for the event, or names an insertion string not given.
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
