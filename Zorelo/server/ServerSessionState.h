#pragma once
// The process-wide values of the server session, set when a session starts,
// and the lock the session's two threads take around their socket and port
// reads when the configuration asks for it ("UL").

#include "platform/WinTypes.h"

#include <atomic>
#include <mutex>

extern std::atomic<DWORD> g_bUseLock;         // never cleared once set
extern std::atomic<BYTE> g_bWritingFirmware;  // a firmware programming was forwarded
extern std::atomic<BYTE> g_bProgressEndsSync; // a 100 % progress frame ends the session
// Bytes of the answer to the request just forwarded that the relay still waits for.
extern std::atomic<DWORD> g_dwExpectedAnswer;
extern std::mutex g_csServerLock;

// Holds g_csServerLock for its lifetime while g_bUseLock is set.
class ServerLockHold {
public:
    ServerLockHold() {
        if (g_bUseLock.load() != 0)
            m_hold.lock();
    }

private:
    std::unique_lock<std::mutex> m_hold{g_csServerLock, std::defer_lock};
};

// Lowers g_dwExpectedAnswer by the bytes received, not below 0; the count left.
DWORD CountDownExpectedAnswer(DWORD received);
