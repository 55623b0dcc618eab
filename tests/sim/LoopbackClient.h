#pragma once
// The sync program's side of the server dialogue, answered from a table of
// replies written out by hand.

#include "platform/fs/UniqueFd.h"
#include "sim/common/HexText.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace sim_tests {

using namespace std::chrono_literals;

class LoopbackClient {
public:
    explicit LoopbackClient(std::uint16_t port);

    // What arrived before the time-out, up to count bytes; fewer when the server closed.
    [[nodiscard]] sim::Bytes read(std::size_t count, std::chrono::milliseconds timeout = 2s) const;
    void send(const sim::Bytes& bytes) const;
    void close() { m_socket.reset(); }
    [[nodiscard]] int socket() const { return m_socket.get(); }

private:
    platform::UniqueFd m_socket;
};

struct ReceivedCommand {
    std::string command;
    sim::Bytes body;
};

// Replies as the session gives them for a connected type 0 device.
[[nodiscard]] std::map<std::string, sim::Bytes> standardReplies();

// Reads commands and their bodies and answers each from the table until the
// server closes, nothing comes for the idle time, or SYN or WIZ was answered.
std::vector<ReceivedCommand> answerDialogue(LoopbackClient& client,
                                            const std::map<std::string, sim::Bytes>& replies,
                                            std::chrono::milliseconds idle = 2s);

} // namespace sim_tests
