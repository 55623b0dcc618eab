#pragma once
// The console the driver pre-install tool talks to the user on.

#include <cstdio>
#include <functional>

struct GrannetConsole {
    std::FILE* out;
    std::FILE* err;
    // Shows what was printed, then waits for one key.
    std::function<void()> waitForKey;
};
