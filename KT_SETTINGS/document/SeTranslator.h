#pragma once
// Faults of the program (a bad access, an illegal instruction, a division by
// zero, ...) write one line naming the fault and its address to standard
// error and to the program's log, then end the program as the fault would
// have. The handler runs on a stack of its own, so a stack overflow is told too.

#include <cstdint>
#include <string>

// The fault code of a signal, in the system's numbering (0 for none we know).
[[nodiscard]] std::uint32_t SeCodeOfSignal(int signal, int signalCode);

// Installs the handlers for the process; the log file is opened now, for
// appending, so that the handler needs no calls that are unsafe there.
// False when the handlers could not be installed.
bool InstallSeTranslator(const std::string& logPath);
