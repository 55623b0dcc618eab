#pragma once
// The web map's address of a position: https, a host of the program's
// settings, the position in decimal degrees with a point whatever the locale.

#include <optional>
#include <string>
#include <string_view>

// The program value that names the web map's host; without it no map opens.
inline constexpr const char* kWebMapHostValue = "WebMapHost";

// Labels of letters, digits and inner hyphens, joined by dots: no port,
// no user, no path.
[[nodiscard]] bool IsHostName(std::string_view host);
// Nothing when the host is no host name.
[[nodiscard]] std::optional<std::string> WebMapAddress(std::string_view host, float latitude,
                                                       float longitude);
