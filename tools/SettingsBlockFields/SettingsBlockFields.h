#pragma once
// The decoded fields of a device's settings block as "Name: value" lines, in
// one fixed order, so that two blocks can be compared line by line. The
// owner's personal details are left out.

#include "records/SettingsRecord.h"

#include <string>
#include <vector>

[[nodiscard]] std::vector<std::string> SettingsFieldLines(const TorvaIISettings& settings);
