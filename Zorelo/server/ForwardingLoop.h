#pragma once
// The heart of a pass-through: every frame the server sends is taken from
// the socket and written to the device, unchanged but for one rewrite, until
// the server ends the synchronisation, the connection breaks, a message
// time-out passes or the device is removed.

#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/server/FrameParser.h"
#include "Zorelo/server/PassThroughParams.h"
#include "Zorelo/server/ServerSession.h"

#include <ctime>

class ForwardingLoop {
public:
    ForwardingLoop(ServerSession& session, PassThroughParams& params, const DevicePort& port);

    // Until bEnd is set or KtToSrv goes offline; sets the session's result
    // when the server's end frame was written whole.
    void Run();

private:
    enum class Pass { Next, Leave };

    [[nodiscard]] Pass RunPass();
    // One exact receive of what the parser asks for; false when the connection failed.
    [[nodiscard]] bool Receive();
    [[nodiscard]] bool ReceiveRest(DWORD& received, DWORD wanted);
    [[nodiscard]] Pass Take(FrameParser::Event event);
    void StartFrame();
    [[nodiscard]] Pass Forward();
    void RewriteFullProgress();
    void AnnounceLongAnswer();
    // True when the whole frame reached the device.
    [[nodiscard]] bool WriteFrame(bool inPieces);
    [[nodiscard]] Pass CheckMessageTimeout();
    void EndOnFailedReceive();

    ServerSession& m_session;
    PassThroughParams& m_params;
    DevicePort m_port;
    FrameParser m_parser;
    bool m_firmwareMode = false;
    std::time_t m_lastHeader = 0;   // the latest frame's code bytes came
    std::time_t m_lastActivity = 0; // the latest frame was forwarded, or the loop began
};
