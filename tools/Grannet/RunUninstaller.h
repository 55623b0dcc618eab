#pragma once
// Running the chip vendor's driver cleaner from the installation's drivers folder.

#include "tools/Grannet/GrannetConsole.h"

#include <string>

// Starts the program by its full path and waits for its end, however long;
// its exit code is not examined. A program that cannot start is reported.
void RunAndWait(const GrannetConsole& console, const std::string& programPath);

// Makes the drivers folder current, asks for a key, then runs "FTClean.exe" from it.
void RunUninstaller(const GrannetConsole& console, const std::string& installFolder);
