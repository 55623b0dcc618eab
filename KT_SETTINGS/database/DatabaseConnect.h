#pragma once
// The database mode's connection, from the data source, user and password
// of the configuration, opened without a prompt.

#include "KT_SETTINGS/document/QuorlanConfig.h"
#include "platform/odbc/OdbcConnection.h"

#include <string>
#include <string_view>

// "DSN=..;UID=..;PWD=..", a value that holds ";", "{" or "}" or begins or
// ends with a blank in braces with "}" doubled, so that no value can add an
// attribute. Plain values stay bare: the PostgreSQL driver takes braces off
// the password only. Holds the password: never log it.
[[nodiscard]] std::string DatabaseConnectText(std::string_view dsn, std::string_view user,
                                              std::string_view password);

// Throws DbError, whose texts never hold the connect text.
void OpenDatabase(platform::odbc::OdbcConnection& database, const CQuorlanConfig& config);
