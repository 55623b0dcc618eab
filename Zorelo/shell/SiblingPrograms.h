#pragma once
// Starting the suite's other programs from the default values of their
// registry keys, after giving them the sync program's language.

#include "platform/WinTypes.h"

#include <optional>
#include <string>

inline constexpr const char* kSettingsProgramKey = "Software\\Corvantis\\Quorlan";
inline constexpr const char* kOlderSettingsProgramKey = "Software\\Corvantis\\TorvaISett";
inline constexpr const char* kJourneyProgramKey = "Software\\Corvantis\\Lodrun";
inline constexpr const char* kWaypointProgramKey = "Software\\Corvantis\\Bresk";

struct SiblingProgram {
    std::string path;
    // The path in double quotes, as the logs show it.
    std::string commandLine;
};

struct ProgramStart {
    bool started = false;
    DWORD error = 0; // the system's reason when it did not start
};

// Writes the sync program's language into the key's "Lang" when it differs,
// logging "changing <displayName> lang" or "<displayName> lang already set";
// nothing when the key cannot be opened for reading and writing.
[[nodiscard]] std::optional<SiblingProgram> HandOverSiblingLanguage(const char* keyPath,
                                                                    const std::string& syncLanguage,
                                                                    const char* caller,
                                                                    const char* displayName);

// The program named by a key's default value, or nothing when the key is missing.
[[nodiscard]] std::optional<SiblingProgram> FindSiblingProgram(const char* keyPath);

// Started by its full path, with that path as its only argument, never through a shell.
[[nodiscard]] ProgramStart StartSiblingProgram(const std::string& path);

// The settings program beside the sync program: the sync program's own path
// with every "TorvaSync" and "torvasync" read as "TorvaIISett".
[[nodiscard]] std::string TorvaIISettPath(std::string ownPath);
