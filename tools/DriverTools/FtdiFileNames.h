#pragma once
// The chip vendor's USB-serial driver files, as the driver tools know them.

#include <array>
#include <string_view>

inline constexpr std::array<const char*, 18> FtdiFileNames = {
    "FTBUSUI.dll",  "FTClean.exe",  "ftcserco.dll", "FTD2XX.dll",  "FTD2XX.H",    "ftd2xx.inf",
    "FTD2XX.lib",   "FTD2XX.sys",   "ftdibus.cat",  "FTDIBUS.INF", "FTDIBUS.sys", "ftdiport.cat",
    "FTDIPORT.INF", "FTDIUN2K.INI", "FTDIUNIN.exe", "FTLang.dll",  "ftser2k.sys", "ftserui2.dll",
};

// One of the names, ignoring letter case.
[[nodiscard]] bool IsFtdiFileName(std::string_view name);
