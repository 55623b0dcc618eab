#pragma once
// An append-only debug file, "InetDebug.txt" in the program's log folder.

#include <string_view>

// Appends the text and a line end "\r\n". 1 when written, 0 when the file
// cannot be opened. The file is made private (0600) and a link in its place
// is refused.
int AppendInetDebugLog(std::string_view text);
