/*
 * Opens an internet session with the system's configured access and status callbacks on; the two
 * free functions are fixed stubs.
 */
#include "Zorelo/server/SyncInternetSession.h"

namespace {

constexpr DWORD kSessionContext = 1;

} // namespace

CSyncInternetSession::CSyncInternetSession()
    : CInternetSession(nullptr, kSessionContext, platform::net::INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                       nullptr, 0) {
    (void)EnableStatusCallback(TRUE);
}

bool AcceptInternetSessionValue(DWORD /*value*/) {
    return true;
}

void IgnoreInternetSessionStatus() {}
