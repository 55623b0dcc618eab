#pragma once
// What a DIFx or Windows result code of a package install or uninstall means.

#include "platform/WinTypes.h"

#include <string>

[[nodiscard]] std::string DescribeDifxResult(DWORD code);
