/*
 * Turns an event ID and a message into text through the message modules registered for an event
 * source. LoadEventMessageModules opens the source's key, reads the module paths from it and loads
 * the modules; RenderEventRecord then works from that result without going back to the registry.
 */
#include "Varlok/EventMessageModules.h"

#include "platform/errors/Win32Errors.h"
#include "platform/eventlog/MessageFile.h"
#include "platform/version/PeVersionResource.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr const char* kSourcesKey = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";
constexpr std::size_t kMaxPath = 260;

// Without a readable path no load is tried and the result is empty.
std::optional<platform::StringTable> loadModule(CRegKey& key, const char* valueName) {
    const std::optional<std::string> file = ReadMessageFilePath(key, valueName);
    return file ? platform::eventlog::loadMessageModule(*file) : std::nullopt;
}

const char* errorName(DWORD code) {
    switch (code) {
    case platform::ERROR_SUCCESS:
        return "ERROR_SUCCESS";
    case platform::ERROR_RESOURCE_DATA_NOT_FOUND:
        return "ERROR_RESOURCE_DATA_NOT_FOUND";
    default:
        return "UNKNOWN";
    }
}

} // namespace

LONG OpenEventSourceKey(CRegKey& key, const std::string& source) {
    return key.Open(HKEY_LOCAL_MACHINE, (kSourcesKey + source).c_str(), KEY_READ);
}

std::optional<std::string> ReadMessageFilePath(CRegKey& sourceKey, const char* valueName) {
    std::array<char, kMaxPath> buffer{};
    DWORD size = buffer.size();
    if (sourceKey.QueryValue(buffer.data(), valueName, &size) != platform::ERROR_SUCCESS)
        return std::nullopt;
    // The stored text need not end with its zero, nor have one within the buffer.
    const std::string_view stored(buffer.data(), std::min<std::size_t>(size, buffer.size()));
    // Cuts at the first zero; where there is none, find returns npos and substr keeps the whole
    // stored text.
    const std::string path(stored.substr(0, stored.find('\0')));
    if (path.empty())
        return std::nullopt;
    // At most 260 characters with the terminator, as the expanded path's buffer holds.
    return platform::eventlog::expandEnvironmentStrings(path, kMaxPath - 1);
}

// Only a key that cannot be opened gives nullopt; a module without a readable path just leaves its
// member empty, which RenderEventRecord checks.
std::optional<EventMessageModules> LoadEventMessageModules(const std::string& source) {
    CRegKey key;
    if (OpenEventSourceKey(key, source) != platform::ERROR_SUCCESS)
        return std::nullopt;
    EventMessageModules modules;
    modules.category = loadModule(key, "CategoryMessageFile");
    modules.event = loadModule(key, "EventMessageFile");
    return modules;
}

std::string RenderEventRecord(const EventMessageModules& modules, DWORD eventId, const char* message) {
    // The category module is required too, although the text comes from the event module alone.
    if (!modules.category || !modules.event)
        return {};
    const std::optional<std::string> text = platform::eventlog::formatEventMessage(
        *modules.event, eventId, {"", message != nullptr ? message : ""});
    // When formatting fails, the name of the last error stands in for the text, or "UNKNOWN" for a
    // code errorName does not list.
    return text ? *text : errorName(platform::lastError());
}
