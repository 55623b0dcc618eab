/*
 * Runs a window handler inside a catch-all, so that whatever it throws ends as one error line in
 * the log and the caller simply gets control back.
 */
#include "common/ui/HandlerGuard.h"

#include "common/Utility.h"
#include "platform/mfc/CException.h"

#include <array>

namespace {

constexpr UINT kMessageLength = 1000;

// The buffer starts zeroed and its true size is passed along. When GetErrorMessage reports failure
// the text is empty, and the log line carries no message.
std::string messageOf(const CException& exception) {
    std::array<char, kMessageLength> buffer{};
    if (!exception.GetErrorMessage(buffer.data(), kMessageLength))
        return {};
    return buffer.data();
}

} // namespace

void RunGuarded(const char* handlerName, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const CException& exception) {
        LogFormat(TRACE_ERROR, "EXCEPTION: %s: %s", handlerName, messageOf(exception).c_str());
    } catch (...) {
        LogFormat(TRACE_ERROR, "EXCEPTION: %s: Unexpected exception thrown", handlerName);
    }
}

void RunGuardedMouseMove(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const CException& exception) {
        LogFormat(TRACE_ERROR, "EXCEPTION: CDialogEx::OnMouseMove %s", messageOf(exception).c_str());
    } catch (...) {
        LogMessage("Unexpected exception thrown in CDialogEx::OnMouseMove", TRACE_ERROR);
    }
}
