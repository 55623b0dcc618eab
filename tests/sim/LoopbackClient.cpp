/*
 * A blocking TCP client for the loopback address, and a loop that plays the sync program's part of
 * a command dialogue. answerDialogue reads a three-letter command, then the body some commands
 * carry, and sends back what the reply table holds for it; standardReplies builds a table that
 * tests can copy and alter. The stream carries no lengths for the bodies, so the sizes listed in
 * answerDialogue must match what the server sends, or every later command is read out of step.
 */
#include "tests/sim/LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace sim_tests {

LoopbackClient::LoopbackClient(std::uint16_t port)
    : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!m_socket ||
        connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the server");
}

sim::Bytes LoopbackClient::read(std::size_t count, std::chrono::milliseconds timeout) const {
    sim::Bytes got;
    // One deadline covers the whole call, so bytes that trickle in cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_socket.get(), POLLIN, 0};
        // A remainder under 1 ms truncates to 0 and ends the wait; a negative value must not reach
        // poll, which would then block without limit.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        std::uint8_t buffer[1024];
        // Capped at what is still missing, so bytes beyond count stay in the socket for the next
        // read.
        const ssize_t n = recv(m_socket.get(), buffer, std::min(sizeof buffer, count - got.size()), 0);
        if (n <= 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

void LoopbackClient::send(const sim::Bytes& bytes) const {
    // With MSG_NOSIGNAL a closed peer gives an error here instead of a SIGPIPE that would end the
    // test process.
    if (::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short send to the server");
}

std::map<std::string, sim::Bytes> standardReplies() {
    auto text = [](std::string_view s) { return sim::bytesOf(s); };
    // 9 characters, zero-filled to 14, then OK: 16 bytes in all.
    sim::Bytes ktv = text("VN1.0.0.0");
    ktv.resize(14, 0);
    ktv.insert(ktv.end(), {'O', 'K'});
    sim::Bytes rin(720, 0xFF);
    rin.insert(rin.end(), {'K', 'O', 0});
    return {
        {"LOC", {0x00, 0x02, 'O', 'K'}},
        {"VER", text("OK")},
        {"NEW", text("KO")},
        {"KTV", ktv},
        {"REG", text("OK")},
        {"SER", {0x00, 0x12, 0xD6, 0x87, 'O', 'K'}},
        {"WIZ", text("OK")},
        {"FIR", {0, 3, 0, 0, 0, 4, 0, 0, 0, 'O', 'K'}},
        {"RIN", rin},
        {"MSG", text("OK")},
        {"SYN", text("OK")},
    };
}

std::vector<ReceivedCommand> answerDialogue(LoopbackClient& client,
                                            const std::map<std::string, sim::Bytes>& replies,
                                            std::chrono::milliseconds idle) {
    const std::map<std::string, std::size_t> bodySizes{{"VER", 275}, {"REG", 258}, {"MSG", 272}};
    std::vector<ReceivedCommand> received;
    for (;;) {
        const auto code = client.read(3, idle);
        if (code.size() < 3)
            return received;
        ReceivedCommand command{std::string(code.begin(), code.end()), {}};
        if (auto body = bodySizes.find(command.command); body != bodySizes.end())
            command.body = client.read(body->second);
        // Recorded before the table is searched, so commands without a reply show up in the result
        // too.
        received.push_back(command);
        auto reply = replies.find(command.command);
        if (reply == replies.end())
            continue; // an unknown command is ignored
        client.send(reply->second);
        // Returning at once leaves whatever follows SYN unread for the caller.
        if (command.command == "SYN" || command.command == "WIZ")
            return received;
    }
}

} // namespace sim_tests
