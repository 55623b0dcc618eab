// sync-server-sim: the simulated synchronisation server on 127.0.0.1.

#include "sim/common/CommandLine.h"
#include "sim/common/TerminationWait.h"
#include "sim/server/ServerCommandLine.h"

#include <atomic>
#include <cstdio>
#include <optional>

namespace {

// An empty path means stdout, which is flushed but stays open for the next record; a named file is
// opened for appending and closed again for each record. If it cannot be opened, that record is
// dropped and the server runs on.
void writeRecord(const std::string& path, const sim::SessionRecord& record) {
    std::FILE* out = path.empty() ? stdout : std::fopen(path.c_str(), "ae");
    if (out == nullptr) {
        std::fprintf(stderr, "sync-server-sim: cannot append to %s\n", path.c_str());
        return;
    }
    std::fputs(sim::recordText(record).c_str(), out);
    if (out == stdout)
        std::fflush(out);
    else
        std::fclose(out);
}

} // namespace

int main(int argc, char** argv) {
    sim::TerminationWait termination;
    auto parsed = sim::parseServerCommandLine(sim::argumentsOf(argc, argv));
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "sync-server-sim: %s\n%s", problem->c_str(), sim::serverUsage().c_str());
        return 2;
    }
    auto& line = std::get<sim::ServerCommandLine>(parsed);
    if (line.showHelp) {
        std::fputs(sim::serverUsage().c_str(), stdout);
        return 0;
    }
    std::atomic<bool> completed = false;
    // The record is written and the result stored before the wait is ended, so main reads the
    // final value. The captures are references to objects declared before the server, which
    // therefore outlive it.
    line.server.onSessionEnd = [&](const sim::SessionRecord& record) {
        writeRecord(line.recordFile, record);
        completed = record.completed;
        if (line.once)
            termination.end();
    };
    std::optional<sim::ScriptedUpdate> update;
    if (line.update) {
        update.emplace(*line.update);
        line.server.dialogue.afterSynchronise = update->hook();
    }
    std::string error;
    auto server = sim::SyncServer::start(line.server, error);
    if (!server) {
        std::fprintf(stderr, "sync-server-sim: %s\n", error.c_str());
        return 1;
    }
    // Flushed at once, because a parent reading through a pipe would otherwise not see the port
    // while this process waits.
    std::printf("%u\n", static_cast<unsigned>(server->port()));
    std::fflush(stdout);
    termination.wait(line.exitOnStdinEof);
    // With once set, ending before a session has completed gives 1; without it the exit code is 0
    // whatever the sessions did.
    return !line.once || completed ? 0 : 1;
}
