/*
 * Turns the program's arguments into a ServerCommandLine, or into a text saying what is wrong with
 * them. One table pairs each option with a small function that writes straight into the object the
 * table was built for. Parsing sets the default port, runs the table over the arguments, and only
 * then settles the choices that hang on several options together. The usage text comes from the
 * same table, so an option and its help are changed in one place.
 */
#include "sim/server/ServerCommandLine.h"

#include "sim/common/CommandLine.h"

#include <fstream>
#include <sstream>

namespace sim {

namespace {

using Problem = std::optional<std::string>;

// One hour, the most that --reply-timeout and --hold accept.
constexpr std::uint64_t kLongestWaitMs = 3'600'000;

// On refusal the text says what would have been accepted, and the target keeps its earlier value.
Problem setMilliseconds(std::string_view value, std::chrono::milliseconds& target) {
    auto ms = parseNumber(value, kLongestWaitMs);
    if (!ms)
        return "milliseconds up to " + std::to_string(kLongestWaitMs);
    target = std::chrono::milliseconds(*ms);
    return std::nullopt;
}

Problem loadScript(std::string_view path, ServerScript& script) {
    std::ifstream file{std::string(path)};
    if (!file)
        return "cannot read " + std::string(path);
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = parseServerScript(text.str());
    if (auto* problem = std::get_if<std::string>(&parsed))
        return std::string(path) + ": " + *problem;
    script = std::move(std::get<ServerScript>(parsed));
    return std::nullopt;
}

Problem flag(bool& target) {
    target = true;
    return std::nullopt;
}

// Together these allow at most 100,000 x 200 = 20,000,000 locations in one update.
constexpr std::uint64_t kMostBatches = 100'000;
constexpr std::uint64_t kMostLocationsPerBatch = 200;

struct EndingName {
    std::string_view name;
    UpdateEnding ending;
};
constexpr EndingName kEndings[] = {{"end", UpdateEnding::EndFrame},
                                   {"progress", UpdateEnding::FullProgress},
                                   {"close", UpdateEnding::Close},
                                   {"silent", UpdateEnding::Silent}};

// The update's options, made on first use.
UpdateOptions& update(ServerCommandLine& line) {
    // An existing object is kept, so that "--batches 5 --locations 20" sets both values in the
    // same options.
    if (!line.update)
        line.update.emplace();
    return *line.update;
}

Problem setCount(std::string_view value, std::uint64_t max, std::size_t& target) {
    auto count = parseNumber(value, max);
    if (!count)
        return "a count up to " + std::to_string(max);
    target = static_cast<std::size_t>(*count);
    return std::nullopt;
}

// The match is exact and case-sensitive. The refusal lists the names by hand, so a new row in
// kEndings also needs a change there and in the help of --update-end.
Problem setEnding(std::string_view value, UpdateEnding& target) {
    for (const EndingName& ending : kEndings)
        if (ending.name == value) {
            target = ending.ending;
            return std::nullopt;
        }
    return std::string("end, progress, close or silent");
}

// The functions hold references to line and its server options, not copies. The table may
// therefore be used only while that same object is alive.
std::vector<CommandOption> optionTable(ServerCommandLine& line) {
    ServerOptions& s = line.server;
    return {
        {"--port", "N", "TCP port on 127.0.0.1 (default 28410; 0: any free port)",
         [&](auto v) -> Problem {
             // The upper bound is what lets the cast to 16 bits below keep the value whole.
             auto port = parseNumber(v, 65535);
             if (!port)
                 return "a port from 0 to 65535";
             s.port = static_cast<std::uint16_t>(*port);
             return std::nullopt;
         }},
        {"--script", "FILE", "the steps of each session (default LOC VER KTV SER FIR RIN MSG SYN)",
         [&](auto v) { return loadScript(v, s.script); }},
        {"--reply-timeout", "MS", "how long a reply may take (default 10000)",
         [&](auto v) { return setMilliseconds(v, s.dialogue.replyTimeout); }},
        {"--hold", "MS", "longest silent hold (default 60000)",
         [&](auto v) { return setMilliseconds(v, s.dialogue.holdLimit); }},
        {"--update", "",
         "after SYN, update the device: read it, write its settings back, load locations "
         "(the default)",
         [&](auto) {
             // This only makes sure the options exist; it does not take back an earlier
             // --no-update.
             update(line);
             return Problem();
         }},
        {"--no-update", "", "after SYN, close the connection: the command dialogue alone",
         [&](auto) { return flag(line.dialogueOnly); }},
        {"--batches", "N", "location batches of the update (default 3)",
         [&](auto v) { return setCount(v, kMostBatches, update(line).batches); }},
        {"--locations", "N", "locations per batch (default 10)",
         [&](auto v) { return setCount(v, kMostLocationsPerBatch, update(line).locationsPerBatch); }},
        {"--update-end", "HOW", "end, progress (100 %), close or silent (default end)",
         [&](auto v) { return setEnding(v, update(line).ending); }},
        {"--record", "FILE", "append each session's record to FILE (default: standard output)",
         [&](auto v) {
             line.recordFile = v;
             return Problem();
         }},
        {"--once", "", "serve one session; exit 0 when it completed, else 1",
         [&](auto) { return flag(line.once); }},
        {"--exit-on-stdin-eof", "", "end when standard input closes (else only on a signal)",
         [&](auto) { return flag(line.exitOnStdinEof); }},
        {"--help", "", "show this text", [&](auto) { return flag(line.showHelp); }},
    };
}

} // namespace

std::variant<ServerCommandLine, std::string> parseServerCommandLine(std::span<const std::string_view> args) {
    ServerCommandLine line;
    // Set before the table runs, so that --port can replace it. Left alone, ServerOptions would
    // start from 0, which means any free port.
    line.server.port = kSuiteServerPort;
    const auto table = optionTable(line);
    if (auto problem = applyCommandLine(args, table))
        return *problem;
    // With a limit of 1 the server's loop ends by itself after the first session.
    if (line.once)
        line.server.sessionLimit = 1;
    // Decided after all arguments are read, so their order does not matter: --no-update drops the
    // options even if --batches came later. Without it an update is set in every case, with
    // default values where no option gave others.
    if (line.dialogueOnly)
        line.update.reset();
    else
        (void)update(line);
    return line;
}

std::string serverUsage() {
    // The table's functions need an object to refer to; its contents are not used for the text.
    ServerCommandLine scratch;
    return usageText("sync-server-sim", optionTable(scratch)) +
           "Prints the port on one line, then serves one client at a time until SIGINT, SIGTERM or SIGHUP.\n";
}

} // namespace sim
