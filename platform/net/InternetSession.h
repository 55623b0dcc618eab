#pragma once
// In place of the class library's internet session: it keeps what it was
// opened with and whether its status callback is on. It opens no connection.

#include "platform/WinTypes.h"

#include <string>

namespace platform::net {

// Access types of an internet session.
inline constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;

class CInternetSession {
public:
    // Null texts are empty.
    CInternetSession(const char* agent, DWORD context, DWORD accessType, const char* proxy,
                     const char* proxyBypass, DWORD flags);
    virtual ~CInternetSession() = default;

    // The previous setting.
    BOOL EnableStatusCallback(BOOL enable = TRUE);

    [[nodiscard]] const std::string& Agent() const { return m_agent; }
    [[nodiscard]] DWORD Context() const { return m_context; }
    [[nodiscard]] DWORD AccessType() const { return m_accessType; }
    [[nodiscard]] const std::string& Proxy() const { return m_proxy; }
    [[nodiscard]] const std::string& ProxyBypass() const { return m_proxyBypass; }
    [[nodiscard]] DWORD Flags() const { return m_flags; }
    [[nodiscard]] bool StatusCallbackEnabled() const { return m_statusCallback; }

private:
    std::string m_agent;
    DWORD m_context;
    DWORD m_accessType;
    std::string m_proxy;
    std::string m_proxyBypass;
    DWORD m_flags;
    bool m_statusCallback = false;
};

} // namespace platform::net
