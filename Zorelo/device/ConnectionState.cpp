/*
 * Applies the connection steps in order: SetHeadConnected needs a type, SetOnline needs the head,
 * and without them they change nothing.
 */
#include "Zorelo/device/ConnectionState.h"

CConnectionState g_ConnectionState;

bool CConnectionState::SetType(DWORD type) {
    m_dwType = type;
    m_bHead = type == CONNECTION_TYPE_SERIALCONVERTER ? 1 : 0;
    m_bOnline = 0;
    return m_bHead != 0;
}

void CConnectionState::SetHeadConnected() {
    if (IsConnected())
        m_bHead = 1;
}

void CConnectionState::SetOnline() {
    if (IsHeadConnected())
        m_bOnline = 1;
}

void CConnectionState::SetIdle() {
    // The type stays, so IsConnected keeps its answer.
    m_bHead = 0;
    m_bOnline = 0;
}
