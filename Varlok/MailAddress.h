#pragma once
// The plain address form the mailer is handed: local@domain, nothing the
// mailer could take for an option or a second address.

#include <string_view>

[[nodiscard]] bool IsValidMailAddress(std::string_view address);
// Addresses separated by commas, blanks allowed around each.
[[nodiscard]] bool IsValidMailAddressList(std::string_view list);
