#pragma once
// One synchronisation with the server, as the session's thread carries it
// through its phases: what it was given at its start and what it has so far.

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/server/ServerSessionDialog.h"
#include "Zorelo/server/ServerSocket.h"
#include "platform/WinTypes.h"

#include <string>

class CTranslationsManager;
class SyncShell;

// The session's results, as WM_INTERNET_THREAD_END and WM_END_PASSTHROUGH carry them.
inline constexpr LONG SYNC_RESULT_ERROR = -1;
inline constexpr LONG SYNC_RESULT_FINISHED = 1;
inline constexpr LONG SYNC_RESULT_REGISTRATION_WIZARD = 2;
inline constexpr LONG SYNC_RESULT_NO_CONNECTION = 3;

// The configuration values the session reads once, when it starts.
struct SessionSettings {
    DWORD InternetTimeout = 0; // seconds, each command read
    DWORD Timeout = 1;         // seconds, the MSG text
    DWORD BlockTimeout = 40;   // seconds, the pass-through's message time-outs
    DWORD UFBSize = 0;         // bytes per piece of a firmware batch; 0: whole frames
    DWORD ThreadExitTime = 8;  // seconds the end waits for the relay
    DWORD CtrlFlags = 1;       // bit 0: wait for the port's transmit buffer after each write

    [[nodiscard]] static SessionSettings Of(const SyncShell& shell);
};

inline constexpr DWORD CTRL_FLAG_WAIT_TX_EMPTY = 1;

struct ServerSession {
    ServerSession(ServerSessionDialog& dialog, CTranslationsManager& translations, const SyncShell& shell);

    ServerSessionDialog& dialog;
    CTranslationsManager& translations;
    const SessionSettings settings;
    std::string appVersion;
    ServerSocket socket;
    LONG nSynchronised = SYNC_RESULT_ERROR;
    // The device port while the pass-through has it, and what may be done with it.
    DevicePort port;

    // A translated text; empty when there is none.
    [[nodiscard]] std::string Text(DWORD id) const;
};
