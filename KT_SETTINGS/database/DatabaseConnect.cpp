/*
 * Builds the ODBC connect text from the configuration and opens the connection with it, bracing
 * only values that could be misread.
 */
#include "KT_SETTINGS/database/DatabaseConnect.h"

#include <cctype>

namespace {

bool needsBraces(std::string_view value) {
    // front and back need a non-empty value, so an empty one stays bare. The casts matter because
    // isspace is undefined for negative characters.
    return value.find_first_of(";{}") != std::string_view::npos ||
           (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) != 0 ||
                               std::isspace(static_cast<unsigned char>(value.back())) != 0));
}

std::string connectValue(std::string_view value) {
    if (!needsBraces(value)) {
        return std::string(value);
    }
    std::string braced = "{";
    for (const char c : value) {
        braced += c;
        // For example, a;b}c becomes {a;b}}c}, while abc is returned unchanged.
        if (c == '}') {
            braced += '}';
        }
    }
    return braced + "}";
}

} // namespace

std::string DatabaseConnectText(std::string_view dsn, std::string_view user, std::string_view password) {
    return "DSN=" + connectValue(dsn) + ";UID=" + connectValue(user) + ";PWD=" + connectValue(password);
}

void OpenDatabase(platform::odbc::OdbcConnection& database, const CQuorlanConfig& config) {
    database.open(DatabaseConnectText(config.DSN, config.Usr, config.Psw));
}
