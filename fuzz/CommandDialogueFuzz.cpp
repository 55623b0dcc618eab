// The session's command dialogue over whatever the server sends: the bytes
// come over a loopback connection that the server closes after them, and a
// reader takes the replies so that no send waits. An input is a run of
// commands, each a known one with its body at full length (or cut short) or
// three bytes of the fuzzer's own, so that most inputs get past the first
// command.

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/CommandDialogue.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzSession.h"
#include "tests/support/LoopbackPeer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct ServerCommand {
    std::string_view name;
    std::size_t bodySize;
};

// The commands the session knows, with the body each brings.
constexpr ServerCommand kServerCommands[] = {
    {"LOC", 0}, {"VER", 275}, {"NEW", 0}, {"KTV", 0},   {"REG", 258}, {"SER", 0},
    {"WIZ", 0}, {"FIR", 0},   {"RIN", 0}, {"MSG", 272}, {"SYN", 0},
};
constexpr std::size_t kCommandNameSize = 3;
// Past the dialogue's bound of 64 commands.
constexpr int kMostCommands = 70;
// One command in this many is the fuzzer's own, one body in this many cut short.
constexpr int kOneIn = 8;

bool oneIn(FuzzedDataProvider& input) {
    return input.ConsumeIntegralInRange<int>(0, kOneIn - 1) == 0;
}

void append(std::vector<BYTE>& to, std::span<const BYTE> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// One command as the fuzzer chooses it.
void appendCommand(FuzzedDataProvider& input, std::vector<BYTE>& sent) {
    if (oneIn(input)) {
        std::vector<BYTE> name = input.ConsumeBytes<BYTE>(kCommandNameSize);
        name.resize(kCommandNameSize);
        append(sent, name);
        return;
    }
    const ServerCommand& command = input.PickValueInArray(kServerCommands);
    append(sent, {reinterpret_cast<const BYTE*>(command.name.data()), command.name.size()});
    if (command.bodySize == 0)
        return;
    const std::size_t size =
        oneIn(input) ? input.ConsumeIntegralInRange<std::size_t>(0, command.bodySize) : command.bodySize;
    std::vector<BYTE> body = input.ConsumeBytes<BYTE>(size);
    body.resize(size);
    append(sent, body);
}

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
    std::vector<BYTE> sent;
    for (int commands = 0; commands < kMostCommands && input.remaining_bytes() > 0; ++commands)
        appendCommand(input, sent);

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
