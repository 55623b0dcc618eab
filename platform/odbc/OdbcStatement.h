#pragma once
// One statement handle: its parameters bound by position, executed
// directly, its rows read one at a time into the bound columns.

#include "platform/odbc/BoundField.h"
#include "platform/odbc/DbVariant.h"
#include "platform/odbc/OdbcHandle.h"
#include "platform/odbc/ParameterBinding.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::odbc {

class OdbcStatement {
public:
    explicit OdbcStatement(StatementHandle handle) : m_handle(std::move(handle)) {}

    // Each throws DbError when the driver reports an error.
    void bindParameters(std::span<const BoundField> parameters);
    void executeDirect(const std::string& text);
    [[nodiscard]] int resultColumnCount();
    // Moves to the next row; false after the last.
    [[nodiscard]] bool fetch();
    // Reads column first+i of the current row into columns[i].
    void readColumns(std::span<const BoundField> columns, SQLUSMALLINT first = 1);
    // Reads column n of the current row into outputs[n-1] as an output
    // parameter takes it: a NULL leaves the member as it was.
    void readOutputColumns(std::span<const BoundField> outputs);
    // Column n (from 1) of the current row, typed as asked; empty for NULL.
    [[nodiscard]] DbVariant readVariant(SQLUSMALLINT number, VariantRequest request);
    // Passes over every remaining result, after which the outputs are
    // final, and copies them into their members.
    void finishResults();
    // Closes the cursor and forgets the parameters, ready for reuse.
    void reset();

    [[nodiscard]] SQLHSTMT handle() const { return m_handle.get(); }

private:
    void check(SQLRETURN result) const;
    // A NULL column clears the member, or leaves it when keepOnNull.
    void readColumn(SQLUSMALLINT number, const BoundField& field, bool keepOnNull);
    // Reads a text or binary column whole; false when it is NULL.
    bool readChunks(SQLUSMALLINT number, SQLSMALLINT cType, std::vector<BYTE>& value);
    template <class T> std::optional<T> readFixed(SQLUSMALLINT number, SQLSMALLINT cType);

    StatementHandle m_handle;
    ParameterBinding m_parameters;
};

} // namespace platform::odbc
