/*
 * Chooses a dialect from the server's name and rewrites statements for it in one pass over the
 * characters. leadingTop first takes a row limit off the front; the loop then copies the rest,
 * tracking quotes so that literals pass unchanged, and the limit is put at the end. "SELECT TOP 10
 * Name FROM [T]" becomes "SELECT Name FROM T LIMIT 10".
 */
#include "platform/odbc/StatementDialect.h"

#include <cctype>

namespace platform::odbc {

namespace {

// Ignores case in the text, so word must be given in capitals. at may equal the text's size but
// not exceed it, or the subtraction wraps.
bool startsWithWord(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// "SELECT TOP n " at the start of the statement: the length of that prefix and n.
std::size_t leadingTop(std::string_view text, std::string& limit) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    constexpr std::string_view kSelectTop = "SELECT TOP ";
    if (!startsWithWord(text, at, kSelectTop)) {
        return 0;
    }
    std::size_t digits = at + kSelectTop.size();
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) {
        ++digits;
    }
    // "TOP 100 PERCENT" is no row count, so it is refused here and left to the main loop to drop.
    if (digits == at + kSelectTop.size() || digits >= text.size() || text[digits] != ' ' ||
        startsWithWord(text, digits + 1, "PERCENT ")) {
        return 0;
    }
    limit = text.substr(at + kSelectTop.size(), digits - at - kSelectTop.size());
    return digits + 1;
}

std::string rewriteForPostgreSql(std::string_view text) {
    constexpr std::string_view kTopPercent = "TOP 100 PERCENT ";
    std::string limit;
    const std::size_t start = leadingTop(text, limit);
    // An empty limit means no prefix was found; start is then 0 and the text is copied from its
    // beginning.
    std::string out(limit.empty() ? "" : "SELECT ");
    out.reserve(text.size() + 16);
    bool inLiteral = false;
    for (std::size_t at = start; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\'') {
            inLiteral = !inLiteral; // a doubled quote inside a literal toggles twice
        } else if (!inLiteral) {
            if (c == '[' || c == ']') {
                continue;
            }
            // The character before must not belong to a name, so the end of a longer word such as
            // STOP does not match.
            if ((at == 0 || !isNameCharacter(text[at - 1])) && startsWithWord(text, at, kTopPercent)) {
                // One less than the length, as the loop's own step adds the last.
                at += kTopPercent.size() - 1;
                continue;
            }
        }
        out += c;
    }
    if (!limit.empty()) {
        out += " LIMIT ";
        out += limit;
    }
    return out;
}

} // namespace

// The name must match exactly, case included; other servers get their statements unchanged.
Dialect dialectOf(std::string_view dbmsName) {
    return dbmsName == "PostgreSQL" ? Dialect::PostgreSql : Dialect::Native;
}

std::string rewriteForDialect(std::string_view statement, Dialect dialect) {
    return dialect == Dialect::PostgreSql ? rewriteForPostgreSql(statement) : std::string(statement);
}

} // namespace platform::odbc
