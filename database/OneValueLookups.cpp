/*
 * Reads a single value by building a select statement, binding the where values to its
 * placeholders and taking column 1 of the first row. RunLookup does this work and throws on
 * failure; QuietLookup wraps it and turns failures into an empty value. The plain functions and
 * the two New functions for maximum and minimum go through QuietLookup, while NewSelectValue calls
 * RunLookup itself so that it still has the error text to show.
 */
#include "database/OneValueLookups.h"

#include "database/DatabaseNotice.h"
#include "platform/odbc/DbError.h"

#include <string>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::OdbcConnection;
using platform::odbc::TextType;

namespace {

enum class Order { None, Descending, Ascending };

// For column A, table T and conditions on B and C in descending order this gives "select A from T
// where (B = ?) AND (C = ?) order by A desc". An empty where list adds no where clause, so the
// whole table is searched. The placeholders stand in the order of the list, which BoundValues must
// follow.
std::string LookupStatement(DbIdentifier column, DbIdentifier table, const LookupWhere& where, Order order) {
    std::string statement = "select " + std::string(column.text()) + " from " + std::string(table.text());
    for (std::size_t i = 0; i < where.size(); ++i) {
        statement += i == 0 ? " where (" : " AND (";
        statement += std::string(where[i].column.text()) + " = ?)";
    }
    if (order != Order::None) {
        statement +=
            " order by " + std::string(column.text()) + (order == Order::Descending ? " desc" : " asc");
    }
    return statement;
}

// The where clause's values as bound inputs; the vector holds what they point at.
std::vector<BoundField> BoundValues(LookupWhere& where) {
    std::vector<BoundField> bound;
    for (LookupCondition& condition : where) {
        if (auto* number = std::get_if<LONG>(&condition.value)) {
            bound.push_back({"", FieldKind::Long, 0, Direction::In, TextType::Varchar, number});
        } else {
            // LONG and std::string are the only alternatives of the condition's value; with a
            // third one, std::get would throw here.
            std::string& text = std::get<std::string>(condition.value);
            // The length counts the terminating null as well: "12345" is bound with 6.
            bound.push_back({"", FieldKind::Text, static_cast<int>(text.size()) + 1, Direction::In,
                             TextType::Varchar, &text});
        }
    }
    return bound;
}

// Throws DbError.
DbVariant RunLookup(OdbcConnection& database, DbIdentifier column, DbIdentifier table, LookupWhere where,
                    Order order, VariantRequest request) {
    // The where list is taken by value because the bound inputs point into it; this copy lives
    // until the function returns, so the pointers hold while the statement runs.
    const std::string statement = LookupStatement(column, table, where, order);
    platform::odbc::OdbcStatement query = database.newStatement();
    query.bindParameters(BoundValues(where));
    query.executeDirect(database.nativeText(statement));
    // The column count is tested first, so nothing is fetched from a statement that produced no
    // result set.
    if (query.resultColumnCount() < 1 || !query.fetch()) {
        return {};
    }
    return query.readVariant(1, request);
}

// Every failure gives the empty value.
DbVariant QuietLookup(OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                      const LookupWhere& where, Order order, VariantRequest request) {
    try {
        return RunLookup(database, column, table, where, order, request);
    } catch (...) {
        return {};
    }
}

} // namespace

DbVariant SelectValue(OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                      const LookupWhere& where, VariantRequest request) {
    // With no order given, the database decides which of several matching rows comes first.
    return QuietLookup(database, column, table, where, Order::None, request);
}

DbVariant SelectMaxValue(OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                         const LookupWhere& where, VariantRequest request) {
    // The sort replaces SQL's MAX, and unlike MAX it does not skip nulls: a row with a null column
    // takes part in the order.
    return QuietLookup(database, column, table, where, Order::Descending, request);
}

DbVariant SelectMinValue(OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                         const LookupWhere& where, VariantRequest request) {
    return QuietLookup(database, column, table, where, Order::Ascending, request);
}

std::unique_ptr<DbVariant> NewSelectValue(OdbcConnection& database, DbIdentifier column, DbIdentifier table,
                                          const LookupWhere& where, VariantRequest request) {
    try {
        return std::make_unique<DbVariant>(RunLookup(database, column, table, where, Order::None, request));
    } catch (const DbError& error) {
        // Only a DbError's text reaches the user; other exceptions are dropped. Both paths go on
        // to the empty value below, so the caller gets an object, not a null pointer.
        ShowDatabaseNotice(error.m_strError);
    } catch (...) {
    }
    return std::make_unique<DbVariant>();
}

std::unique_ptr<DbVariant> NewSelectMaxValue(OdbcConnection& database, DbIdentifier column,
                                             DbIdentifier table, const LookupWhere& where,
                                             VariantRequest request) {
    // Failures are already swallowed inside SelectMaxValue, so no notice appears here, unlike in
    // NewSelectValue.
    return std::make_unique<DbVariant>(SelectMaxValue(database, column, table, where, request));
}

std::unique_ptr<DbVariant> NewSelectMinValue(OdbcConnection& database, DbIdentifier column,
                                             DbIdentifier table, const LookupWhere& where,
                                             VariantRequest request) {
    return std::make_unique<DbVariant>(SelectMinValue(database, column, table, where, request));
}

// get_if gives null when the variant holds another type, so an empty value, a wrong type and a
// stored time of 0 all return 0.
std::time_t TimeOf(const DbVariant& value) {
    const auto* time = std::get_if<std::time_t>(&value);
    return time != nullptr ? *time : 0;
}

LONG LongOf(const DbVariant& value) {
    const auto* number = std::get_if<LONG>(&value);
    return number != nullptr ? *number : 0;
}
