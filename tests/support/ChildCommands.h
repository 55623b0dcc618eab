#pragma once
// The frame of a test's helper program: one scripted command per run, chosen
// by its first argument, reported line by line on unbuffered standard output.

#include <cstdio>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

using Arguments = std::vector<std::string>;

struct ChildCommand {
    const char* name;
    std::size_t leastArguments; // after the command's name
    int (*run)(const Arguments& args);
};

inline void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
}

// Keeps what a command holds for as long as the test keeps the helper's input open.
inline int holdUntilInputCloses() {
    char ignored[64];
    while (::read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
    }
    return 0;
}

// Runs the command named by argv[1]; "usage" and 2 for anything else.
inline int runChildCommand(int argc, char** argv, std::span<const ChildCommand> commands) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const Arguments args(argv + 1, argv + argc);
    for (const ChildCommand& command : commands)
        if (!args.empty() && args[0] == command.name && args.size() > command.leastArguments)
            return command.run(args);
    report("usage");
    return 2;
}

} // namespace testing_support
