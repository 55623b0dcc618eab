#pragma once
// Whether a device is there, whether it answered the connection sequence
// ("head connected") and whether it came through an arrival ("online").
// Each step is one atomic store; a sequence of them is not one step, as
// only the device thread moves the state.

#include "platform/WinTypes.h"

#include <atomic>

// The one connection type the suite sets: a device behind a USB serial converter.
inline constexpr DWORD CONNECTION_TYPE_NONE = 0;
inline constexpr DWORD CONNECTION_TYPE_SERIALCONVERTER = 2;

class CConnectionState {
public:
    [[nodiscard]] bool IsConnected() const { return m_dwType != CONNECTION_TYPE_NONE; }
    [[nodiscard]] bool IsHeadConnected() const { return IsConnected() && m_bHead != 0; }
    [[nodiscard]] bool IsOnline() const { return m_bOnline != 0; }
    [[nodiscard]] bool IsType(DWORD type) const { return m_dwType == type; }

    // A new type starts offline, with the head counted as there for a serial converter.
    bool SetType(DWORD type);
    void SetHeadConnected();
    void ClearHeadConnected() { m_bHead = 0; }
    void SetOnline();
    void SetIdle();
    void ClearOnline() { m_bOnline = 0; }

private:
    std::atomic<DWORD> m_dwType{CONNECTION_TYPE_NONE};
    std::atomic<BYTE> m_bHead{0};
    std::atomic<BYTE> m_bOnline{0};
};

extern CConnectionState g_ConnectionState;
