#pragma once
// The signals that ask a program to end: SIGTERM (a log-out, a script's
// kill), SIGINT (Ctrl+C) and SIGHUP (a closed terminal, a session's end).

#include <csignal>

inline constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
