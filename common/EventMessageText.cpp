/*
 * Finds the message file registered for an event source and renders the event's text from it. The
 * message goes in second, after an empty string where a written event has its header; a null
 * source or message counts as empty. No key or no message file gives an empty text.
 */
#include "Varlok/EventMessageModules.h"
#include "common/EventReport.h"
#include "platform/errors/Win32Errors.h"
#include "platform/eventlog/MessageFile.h"

std::string GetEventMessageText(const char* source, DWORD eventId, const char* message) {
    CRegKey key;
    if (OpenEventSourceKey(key, source != nullptr ? source : "") != platform::ERROR_SUCCESS)
        return {};
    const std::optional<std::string> messageFile = ReadMessageFilePath(key, "EventMessageFile");
    if (!messageFile)
        return {};
    return platform::eventlog::renderEventMessage(*messageFile, eventId,
                                                  {"", message != nullptr ? message : ""})
        .value_or(std::string());
}
