#pragma once
// Running a program to its end: started by full path with an argument
// vector (never through a shell), handed its input on standard input, and
// stopped, with everything it started, when it outlives its time limit.

#include "platform/WinTypes.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

struct ProgramOutcome {
    DWORD startError = 0;  // Win32 number of why the program could not be started
    bool timedOut = false; // it was stopped at the time limit
    int exitCode = -1;     // when it ended by itself
    int signal = 0;        // when a signal ended it
};

// arguments holds argv[0] onwards. The program gets the caller's environment
// and current folder, its own process group, input on standard input and
// none of the caller's other descriptors; its output goes nowhere.
[[nodiscard]] ProgramOutcome runProgram(const std::string& path, const std::vector<std::string>& arguments,
                                        std::string_view input, std::chrono::milliseconds timeLimit);

} // namespace platform::process
