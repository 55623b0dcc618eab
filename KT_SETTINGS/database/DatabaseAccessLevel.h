#pragma once
// The access level of the user the program runs as, asked of the server
// database.

#include "KT_SETTINGS/document/AccessLevelMode.h"
#include "platform/odbc/OdbcConnection.h"

#include <optional>
#include <string>

// The whole login name; empty when the user has no account entry.
[[nodiscard]] std::string LoginName();

// GetAccessLevel for the user; empty when the database fails (logged).
[[nodiscard]] std::optional<FetchedAccessLevel> FetchAccessLevel(platform::odbc::OdbcConnection& database,
                                                                 const std::string& userName);
