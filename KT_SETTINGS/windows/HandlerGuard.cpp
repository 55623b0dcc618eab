/*
 * Runs a handler and turns the exceptions it catches into a log entry and a message box.
 */
#include "KT_SETTINGS/windows/HandlerGuard.h"

#include "common/Utility.h"
#include "platform/mfc/CException.h"
#include "platform/ui/MessageBoxes.h"

#include <exception>
#include <string>

namespace {

void report(const char* handlerName, const std::string& text) {
    // Logged first, because the message box waits for the user.
    LogFormat(TRACE_ERROR, "EXCEPTION: %s: %s", handlerName, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}

} // namespace

void RunUserHandler(const char* handlerName, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const CException& error) {
        char text[512] = "";
        // Without a message of its own, the exception's what() text is used, cut to fit the
        // buffer.
        if (!error.GetErrorMessage(text, sizeof text))
            std::snprintf(text, sizeof text, "%s", error.what());
        report(handlerName, text);
    } catch (const std::exception& error) {
        report(handlerName, error.what());
    }
}
