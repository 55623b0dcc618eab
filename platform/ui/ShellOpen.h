#pragma once
// Asks the desktop to open a link, as a click on a link label does. Only web
// and mail links are opened: a label's text must never start a program or
// open a local file.

#include <string>

namespace platform::ui {

// True for an http, https or mailto link that the desktop may open.
[[nodiscard]] bool isOpenableLink(const std::string& text);
// False, without asking the desktop, for anything else.
[[nodiscard]] bool openLink(const std::string& text);

} // namespace platform::ui
