#pragma once
// The sync program's key under HKEY_LOCAL_MACHINE, which its first start
// writes from Settings.reg; the other programs look for it to tell whether
// that start was made.

inline constexpr const char* kSyncSettingsKey = "Software\\Corvantis\\CorvantisSync Settings";
