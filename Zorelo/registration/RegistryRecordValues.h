#pragma once
// Whole binary values of the sync settings key and its "Registration"
// subkey, as the registration stores keep them. Each call opens the key
// (creating it when missing) and reads or writes one value in one call.

#include "Varlok/CRegKey.h"
#include "common/SyncSettingsKey.h"
#include "platform/WinTypes.h"

#include <span>
#include <string>

inline constexpr const char* kRegistrationKey = "Software\\Corvantis\\CorvantisSync Settings\\Registration";

// The stored bytes, at most the buffer's size, over the start of the buffer;
// false, with the buffer untouched, when the value cannot be read.
[[nodiscard]] bool ReadRecordValue(HKEY root, const char* keyPath, const std::string& name,
                                   std::span<BYTE> buffer);
[[nodiscard]] bool WriteRecordValue(HKEY root, const char* keyPath, const std::string& name,
                                    std::span<const BYTE> bytes);
