/*
 * Prints the message to stderr, the reason on its own line, and leaves ending the program to the
 * caller.
 */
#include "common/StartWithoutLog.h"

#include <cstdio>

void TellStartWithoutLog(const char* caller, const char* program, const std::string& logPath,
                         const std::string& reason) {
    std::fprintf(stderr, "%s: the %s cannot start without its log %s:\n%s\n", caller, program,
                 logPath.c_str(), reason.c_str());
}
