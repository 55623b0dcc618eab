#pragma once
// Why a program's own key under HKEY_LOCAL_MACHINE cannot be opened, for the
// log and the error output beside the program's own box.

#include "platform/WinTypes.h"

#include <string>

// The key and the store's reason; for a key that is missing while the sync
// program's key is too, that the sync program has not run on this account.
[[nodiscard]] std::string ProgramKeyFailure(const char* keyPath, LONG status);
