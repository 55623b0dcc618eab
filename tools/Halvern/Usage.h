#pragma once
// What "Halvern --help" prints.

#include <string>

[[nodiscard]] std::string HalvernUsage();
