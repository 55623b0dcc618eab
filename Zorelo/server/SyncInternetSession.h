#pragma once
// The sync program's internet session class, kept beside the server
// session for transfers over the internet library; nothing creates it.

#include "platform/net/InternetSession.h"

class CSyncInternetSession : public platform::net::CInternetSession {
public:
    // No agent, context 1, the system's configured access, no proxy, no
    // flags; the status callback on.
    CSyncInternetSession();
};

// Two routines beside it that nothing refers to.
[[nodiscard]] bool AcceptInternetSessionValue(DWORD value);
void IgnoreInternetSessionStatus();
