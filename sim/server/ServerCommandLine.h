#pragma once
// The sync-server-sim program's options.

#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"

#include <string>
#include <variant>

namespace sim {

struct ServerCommandLine {
    ServerOptions server;
    std::optional<UpdateOptions> update; // run after SYN when set
    std::string recordFile;              // empty: records go to standard output
    bool once = false;                   // one session, then end; the exit status tells whether it completed
    bool exitOnStdinEof = false;
    bool showHelp = false;
};

[[nodiscard]] std::variant<ServerCommandLine, std::string>
parseServerCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string serverUsage();

} // namespace sim
