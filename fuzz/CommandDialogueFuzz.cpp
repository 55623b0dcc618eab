// The session's command dialogue over whatever the server sends: the bytes
// come over a loopback connection that the server closes after them, and a
// reader takes the replies so that no send waits.

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/CommandDialogue.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzSession.h"
#include "tests/support/LoopbackPeer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

void takeReplies(int socket) {
    BYTE chunk[4096];
    while (::recv(socket, chunk, sizeof chunk, 0) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    static testing_support::LoopbackPeer server;
    FuzzedDataProvider input(data, size);
    g_dwCountryCode = input.ConsumeBool() ? 1 : 44;
    const std::vector<BYTE> sent = input.ConsumeRemainingBytes<BYTE>();

    ServerSession& session = fuzzing::FuzzSession::fresh();
    if (session.socket.Connect("127.0.0.1", server.port(), 2s) != 0)
        __builtin_trap();
    server.accept();
    std::thread replies(takeReplies, server.peer());
    server.send({reinterpret_cast<const char*>(sent.data()), sent.size()});
    ::shutdown(server.peer(), SHUT_WR);
    (void)RunCommandDialogue(session);
    session.socket.Close();
    replies.join();
    server.close();
    return 0;
}
