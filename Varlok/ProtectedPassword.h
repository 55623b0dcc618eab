#pragma once
// A password kept in a registry value, sealed for the user (REG_BINARY).
// A REG_SZ value holds one stored in the clear before passwords were sealed.

#include "Varlok/CRegKey.h"

#include <string>

// wasPlainText tells the caller to store it sealed.
[[nodiscard]] LONG ReadProtectedPassword(HKEY key, const char* name, std::string& password,
                                         bool& wasPlainText);
[[nodiscard]] LONG WriteProtectedPassword(HKEY key, const char* name, const std::string& password);
