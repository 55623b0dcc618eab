#pragma once
// The settings program started as the reporter of its own fault (see
// SeTranslator.h): the fault's text in a message box.

#include <span>
#include <string>

[[nodiscard]] bool IsFaultReportRequest(std::span<const std::string> arguments);
// Shows the box of the fault the arguments name; 0, or 2 with a line on
// standard error when they name none.
int RunFaultReporter(std::span<const std::string> arguments);
