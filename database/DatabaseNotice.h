#pragma once
// Where the few database routines that tell the user about a failure send
// their text. The windowed programs install a message box with an OK button;
// until one does, the text goes to the program log.

#include <functional>
#include <string>

using DatabaseNoticeSink = std::function<void(const std::string& text)>;

// Installs the sink for the whole process; an empty one restores the log.
void SetDatabaseNoticeSink(DatabaseNoticeSink sink);
void ShowDatabaseNotice(const std::string& text);
