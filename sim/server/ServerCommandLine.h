#pragma once
// The sync-server-sim program's options.

#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"

#include <string>
#include <variant>

namespace sim {

// The suite's server port: what the shipped settings of the sync program name.
inline constexpr std::uint16_t kSuiteServerPort = 28410;

struct ServerCommandLine {
    ServerOptions server;                // on kSuiteServerPort unless --port names another
    std::optional<UpdateOptions> update; // run after SYN when set
    bool dialogueOnly = false;           // no update: the connection closes after SYN
    std::string recordFile;              // empty: records go to standard output
    bool once = false;                   // one session, then end; the exit status tells whether it completed
    bool exitOnStdinEof = false;
    bool showHelp = false;
};

[[nodiscard]] std::variant<ServerCommandLine, std::string>
parseServerCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string serverUsage();

} // namespace sim
