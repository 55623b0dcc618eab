#pragma once
// Asks the desktop to open a link, as a click on a link label does. Only web
// and mail links are opened: a label's text must never start a program or
// open a local file.

#include <functional>
#include <string>

namespace platform::ui {

// The desktop's opener of links, started with the link as its argument.
inline constexpr const char* kLinkOpener = "/usr/bin/xdg-open";

// True for an http, https or mailto link that the desktop may open.
[[nodiscard]] bool isOpenableLink(const std::string& text);
// Starts the opener for such a link, as the suite starts its programs
// (ProcessSpawn.h); true once it runs. False, with nothing started, for
// anything else.
[[nodiscard]] bool openLink(const std::string& text, const std::string& opener = kLinkOpener);

// While it lives, the links that would be opened go to the handler, as the
// opener would be given them, instead of an opener (tests).
class LinkHandler {
public:
    using Handler = std::function<void(const std::string& link)>;
    explicit LinkHandler(Handler handler);
    ~LinkHandler();
    LinkHandler(const LinkHandler&) = delete;
    LinkHandler& operator=(const LinkHandler&) = delete;

private:
    Handler m_previous;
};

} // namespace platform::ui
