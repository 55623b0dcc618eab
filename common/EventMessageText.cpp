#include "Varlok/CRegKey.h"
#include "common/EventReport.h"
#include "platform/errors/Win32Errors.h"
#include "platform/eventlog/MessageFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr const char* kSourcesKey = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";
constexpr const char* kMessageFileValue = "EventMessageFile";
constexpr std::size_t kMaxPath = 260;

// The message file registered for the source; empty when there is none.
std::string registeredMessageFile(const char* source) {
    CRegKey key;
    const std::string path = std::string(kSourcesKey) + source;
    if (key.Open(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ) != platform::ERROR_SUCCESS)
        return {};
    std::array<char, kMaxPath> buffer{};
    DWORD size = buffer.size();
    if (key.QueryValue(buffer.data(), kMessageFileValue, &size) != platform::ERROR_SUCCESS)
        return {};
    // The stored text need not end with its zero, nor have one within the buffer.
    const std::string_view stored(buffer.data(), std::min<std::size_t>(size, buffer.size()));
    return std::string(stored.substr(0, stored.find('\0')));
}

} // namespace

std::string GetEventMessageText(const char* source, DWORD eventId, const char* message) {
    const std::string messageFile = registeredMessageFile(source != nullptr ? source : "");
    if (messageFile.empty())
        return {};
    // At most 260 characters with the terminator, as the expanded path's buffer holds.
    const auto expanded = platform::eventlog::expandEnvironmentStrings(messageFile, kMaxPath - 1);
    if (!expanded)
        return {};
    return platform::eventlog::renderEventMessage(*expanded, eventId, {"", message != nullptr ? message : ""})
        .value_or(std::string());
}
