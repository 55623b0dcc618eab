#pragma once
// A program whose log cannot be made has only its error output left to say
// which log and why.

#include <string>

void TellStartWithoutLog(const char* caller, const char* program, const std::string& logPath,
                         const std::string& reason);
