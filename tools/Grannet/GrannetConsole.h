#pragma once
// The console the driver pre-install tool talks to the user on.

#include "tools/DriverTools/ReportSink.h"

#include <cstdio>
#include <functional>

struct GrannetConsole {
    ReportSink& out;
    std::FILE* err;
    // Waits for one key.
    std::function<void()> readKey;

    // Shows what was printed, then waits for one key.
    void waitForKey() const {
        out.Flush();
        readKey();
    }
};
