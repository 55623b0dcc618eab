#pragma once
// The message modules an event source registers under its event-log key:
// the files named by "CategoryMessageFile" and "EventMessageFile", loaded as
// data so that an event's text can be rendered as an event viewer shows it.

#include "Varlok/CRegKey.h"
#include "platform/WinTypes.h"
#include "platform/strings/StringTable.h"

#include <optional>
#include <string>

// Opens the source's key under HKEY_LOCAL_MACHINE for reading; the registry's result.
[[nodiscard]] LONG OpenEventSourceKey(CRegKey& key, const std::string& source);

// The file a message-file value of the source's key names, its environment
// variables expanded; nothing when the value is missing or the path is
// longer than a path may be.
[[nodiscard]] std::optional<std::string> ReadMessageFilePath(CRegKey& sourceKey, const char* valueName);

struct EventMessageModules {
    std::optional<platform::StringTable> category;
    std::optional<platform::StringTable> event;
};

// Each module the source names and that can be read; nothing when the
// source's key cannot be opened.
[[nodiscard]] std::optional<EventMessageModules> LoadEventMessageModules(const std::string& source);

// The event's text from the event module, with insertion string 1 empty and
// 2 the message. When it cannot be rendered, the formatter's error by name:
// "ERROR_SUCCESS" when it reports none, "ERROR_RESOURCE_DATA_NOT_FOUND", or
// "UNKNOWN" for any other. Empty unless both modules are loaded.
[[nodiscard]] std::string RenderEventRecord(const EventMessageModules& modules, DWORD eventId,
                                            const char* message);
