#pragma once
// One value from the server database: the first row's value of one column of
// one table. Column and table names are compile-time identifiers of the
// caller; the values of the where clause are bound, never pasted into the
// statement. Failures and missing rows give an empty value.

#include "platform/odbc/DbVariant.h"
#include "platform/odbc/OdbcConnection.h"

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

using platform::odbc::DbVariant;
using platform::odbc::VariantRequest;

// A column or table name written into the statement: only a literal that is
// a name ("Sunrise", "[ID_Country]", "[dbo].[Devices]") compiles.
class DbIdentifier {
public:
    template <std::size_t N> consteval DbIdentifier(const char (&text)[N]) : m_text(text, N - 1) {
        if (!isIdentifier(m_text)) {
            throw "not a column or table name"; // a compile-time error
        }
    }
    [[nodiscard]] constexpr std::string_view text() const { return m_text; }

private:
    static constexpr bool isNameCharacter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    }
    // Dot-separated parts, each a name, bracketed or not.
    static constexpr bool isIdentifier(std::string_view text) {
        std::size_t at = 0;
        for (;;) {
            const bool bracketed = at < text.size() && text[at] == '[';
            at += bracketed ? 1 : 0;
            const std::size_t start = at;
            while (at < text.size() && isNameCharacter(text[at])) {
                ++at;
            }
            if (at == start || (text[start] >= '0' && text[start] <= '9')) {
                return false;
            }
            if (bracketed) {
                if (at >= text.size() || text[at] != ']') {
                    return false;
                }
                ++at;
            }
            if (at == text.size()) {
                return true;
            }
            if (text[at] != '.') {
                return false;
            }
            ++at;
        }
    }

    std::string_view m_text;
};

// "column = value"; the conditions of a where clause are joined by AND.
struct LookupCondition {
    DbIdentifier column;
    std::variant<LONG, std::string> value;
};
using LookupWhere = std::vector<LookupCondition>;

// The first row's value; "Max" and "Min" order by the column, descending or ascending.
[[nodiscard]] DbVariant SelectValue(platform::odbc::OdbcConnection& database, DbIdentifier column,
                                    DbIdentifier table, const LookupWhere& where,
                                    VariantRequest request = VariantRequest::ColumnType);
[[nodiscard]] DbVariant SelectMaxValue(platform::odbc::OdbcConnection& database, DbIdentifier column,
                                       DbIdentifier table, const LookupWhere& where,
                                       VariantRequest request = VariantRequest::ColumnType);
[[nodiscard]] DbVariant SelectMinValue(platform::odbc::OdbcConnection& database, DbIdentifier column,
                                       DbIdentifier table, const LookupWhere& where,
                                       VariantRequest request = VariantRequest::ColumnType);

// The same, owned by the caller. NewSelectValue also shows a database
// failure's text to the user.
[[nodiscard]] std::unique_ptr<DbVariant> NewSelectValue(platform::odbc::OdbcConnection& database,
                                                        DbIdentifier column, DbIdentifier table,
                                                        const LookupWhere& where,
                                                        VariantRequest request = VariantRequest::ColumnType);
[[nodiscard]] std::unique_ptr<DbVariant>
NewSelectMaxValue(platform::odbc::OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                  const LookupWhere& where, VariantRequest request = VariantRequest::ColumnType);
[[nodiscard]] std::unique_ptr<DbVariant>
NewSelectMinValue(platform::odbc::OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                  const LookupWhere& where, VariantRequest request = VariantRequest::ColumnType);

// A time value as the lookups give it for a date, else 0.
[[nodiscard]] std::time_t TimeOf(const DbVariant& value);
// A whole number's value, else 0.
[[nodiscard]] LONG LongOf(const DbVariant& value);
