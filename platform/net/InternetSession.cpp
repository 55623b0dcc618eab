/*
 * Stores the session's settings, turning null texts into empty strings because std::string must
 * not be built from a null pointer.
 */
#include "platform/net/InternetSession.h"

#include <utility>

namespace platform::net {

CInternetSession::CInternetSession(const char* agent, DWORD context, DWORD accessType, const char* proxy,
                                   const char* proxyBypass, DWORD flags)
    : m_agent(agent ? agent : ""), m_context(context), m_accessType(accessType), m_proxy(proxy ? proxy : ""),
      m_proxyBypass(proxyBypass ? proxyBypass : ""), m_flags(flags) {}

BOOL CInternetSession::EnableStatusCallback(BOOL enable) {
    // The exchange stores the new setting and hands back the old one in one step.
    return std::exchange(m_statusCallback, enable != FALSE) ? TRUE : FALSE;
}

} // namespace platform::net
