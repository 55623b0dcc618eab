/*
 * Keeps one loan record for the lending and the borrowing thread, each function holding its mutex
 * throughout. EndLending marks a loan that is still out, and ReturnLentPort reads that mark to
 * decide whether to close the port.
 */
#include "Zorelo/device/LentPort.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "common/Utility.h"

#include <mutex>
#include <utility>

namespace {

struct Loan {
    std::mutex mutex;
    std::optional<DevicePort> port; // out on loan
    bool lenderEnded = false;
};

Loan& loan() {
    static Loan instance;
    return instance;
}

} // namespace

void LendPort(const DevicePort& port) {
    const std::lock_guard lock(loan().mutex);
    loan().port = port;
    loan().lenderEnded = false;
}

std::optional<DevicePort> BorrowedPort() {
    const std::lock_guard lock(loan().mutex);
    return loan().port;
}

bool ReturnLentPort(const char* logText) {
    const std::lock_guard lock(loan().mutex);
    // Port and mark are both reset under the same lock, so a second call finds neither and cannot
    // close the handle twice.
    const std::optional<DevicePort> returned = std::exchange(loan().port, std::nullopt);
    if (!std::exchange(loan().lenderEnded, false))
        return true;
    LogFormat(TRACE_WARNING, "%s: BackgroundThread has ended - closing the lent port", logText);
    if (returned && returned->functions.pCloseDevFun) {
        HANDLE handle = returned->handle;
        (void)returned->functions.pCloseDevFun(logText, handle);
        setPort(logText, INVALID_HANDLE_VALUE);
    }
    return false;
}

bool EndLending() {
    const std::lock_guard lock(loan().mutex);
    loan().lenderEnded = loan().port.has_value();
    return loan().lenderEnded;
}
