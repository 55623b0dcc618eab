#pragma once
// The version text of a driver file for the scan's report.

#include <string>

// "%d.%d.%d.%d" of the file version, "none" for a file without version
// information, "Unexpected error" when it cannot be read, and
// "[no versioninfo - GetFileVersionInfo failed]" (after "Unexpected error"
// when the system gave a reason) when the information was found but could
// not be read; left empty for a
// path of 260 characters or more, or version information without its fixed part.
void GetFileVersionString(const std::string& path, std::string& text);
