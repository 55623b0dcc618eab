#pragma once
// Faults of the program (a bad access, an illegal instruction, a division by
// zero, a breakpoint, ...) are told instead of the program vanishing: the
// handler writes the fault's text to standard error and, once there is one,
// to the program's log, starts the reporter program with the fault's code
// and address, which shows the text in a message box, waits for it, and then
// ends the program with the signal's default action. One fault is told per
// process; while it is, a termination signal ends the program and the box
// at once. A handler cannot throw: the box is another process's. It runs on
// a stack of the thread's own, so a stack overflow of the main thread or of
// a thread the suite started is told too, by its own name: a fault with the
// stack pointer run out of the thread's stack (platform/threads/StartThread.h).

#include <cstdint>
#include <string>

// The reporter's switch: "<program> --report-fault <code> <address>", both
// numbers in hexadecimal.
inline constexpr const char* kFaultReportSwitch = "--report-fault";

// The fault code of a signal, in the system's numbering (0 for none we know).
[[nodiscard]] std::uint32_t SeCodeOfSignal(int signal, int signalCode);

class CUtilities;

// Installs the handlers for the process and gives the calling thread its
// fault stack; the reporter's absolute path is kept, so that the handler
// needs no calls that are unsafe there. An empty reporter shows no box.
// False when the handlers could not be installed.
bool InstallSeTranslator(const std::string& reporterProgram);
// The log the fault's line goes to as a stamped entry of its own; null
// before that log goes away.
void SetFaultLog(CUtilities* log);
