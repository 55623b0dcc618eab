/*
 * Runs SQL on one statement handle and carries values between the driver and the program. The
 * usual order is bindParameters, executeDirect, fetch with column reads row by row, finishResults
 * to store the outputs, and reset before reuse. Columns are read with SQLGetData: readColumn fills
 * a bound member, readVariant returns a value typed by the column, and both use readChunks where
 * the length has no fixed bound. NULL is told by the indicator, apart from the return code.
 */
#include "platform/odbc/OdbcStatement.h"

#include "platform/odbc/DbError.h"
#include "platform/odbc/FieldConversion.h"
#include "platform/odbc/SqlTime.h"

#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform::odbc {

void OdbcStatement::check(SQLRETURN result) const {
    checkReturn(result, SQL_HANDLE_STMT, m_handle.get());
}

void OdbcStatement::bindParameters(std::span<const BoundField> parameters) {
    // The new binding gives the driver its addresses before the old one is destroyed by the
    // assignment. Moving it keeps those addresses good, because a moved vector hands over its
    // storage instead of copying the slots.
    m_parameters = ParameterBinding(m_handle.get(), parameters);
}

void OdbcStatement::executeDirect(const std::string& text) {
    const SQLRETURN result =
        SQLExecDirect(m_handle.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
    // SQL_NO_DATA: a statement that touched no row.
    if (result != SQL_NO_DATA) {
        check(result);
    }
}

int OdbcStatement::resultColumnCount() {
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_handle.get(), &count));
    return count;
}

bool OdbcStatement::fetch() {
    const SQLRETURN result = SQLFetch(m_handle.get());
    if (result == SQL_NO_DATA) {
        return false;
    }
    check(result);
    return true;
}

// With first = 3, columns[0] is read from column 3 and columns[1] from column 4. Reading runs in
// ascending order, which many drivers require of SQLGetData.
void OdbcStatement::readColumns(std::span<const BoundField> columns, SQLUSMALLINT first) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        readColumn(static_cast<SQLUSMALLINT>(first + i), columns[i], false);
    }
}

void OdbcStatement::readOutputColumns(std::span<const BoundField> outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        readColumn(static_cast<SQLUSMALLINT>(i + 1), outputs[i], true);
    }
}

void OdbcStatement::readColumn(SQLUSMALLINT number, const BoundField& field, bool keepOnNull) {
    if (field.kind == FieldKind::LongBinary) {
        std::vector<BYTE>& value = *static_cast<std::vector<BYTE>*>(field.member);
        // Read aside first, so that an error halfway or a NULL that is to be kept leaves the
        // member untouched.
        std::vector<BYTE> read;
        if (readChunks(number, SQL_C_BINARY, read)) {
            value = std::move(read);
        } else if (!keepOnNull) {
            storeNull(field);
        }
        return;
    }
    std::vector<char> buffer(receiveBufferSize(field));
    SQLLEN indicator = 0;
    const SQLRETURN result = SQLGetData(m_handle.get(), number, driverTypesOf(field).cType, buffer.data(),
                                        static_cast<SQLLEN>(buffer.size()), &indicator);
    check(result);
    if (indicator == SQL_NULL_DATA) {
        if (!keepOnNull) {
            storeNull(field);
        }
        return;
    }
    const bool isText = field.kind == FieldKind::Text || field.kind == FieldKind::CharBuffer;
    // The driver terminates a text it cuts; a binary fills the buffer.
    const std::size_t room = isText ? buffer.size() - 1 : buffer.size();
    // The indicator gives the value's whole length, even when the driver cut it. With a text
    // buffer of 41 bytes, room is 40: a reported 100 keeps 40, a reported 12 keeps 12.
    // SQL_NO_TOTAL means the length is unknown and the buffer was filled.
    const std::size_t held =
        indicator == SQL_NO_TOTAL ? room : std::min(static_cast<std::size_t>(indicator), room);
    bufferToMember(field, buffer.data(), held);
}

namespace {

// The exchange kind that holds a column of the SQL type whole.
FieldKind kindForSqlType(SQLSMALLINT type) {
    // Types not listed, such as SQL_TYPE_TIME, are left to the driver to convert to text.
    switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIT:
        return FieldKind::Long;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_BIGINT:
        return FieldKind::Double;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return FieldKind::Date;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldKind::LongBinary;
    default:
        return FieldKind::Text;
    }
}

} // namespace

// The cType must describe T exactly, because for fixed-size types the driver ignores the buffer
// length and writes as many bytes as the C type has.
template <class T> std::optional<T> OdbcStatement::readFixed(SQLUSMALLINT number, SQLSMALLINT cType) {
    T value{};
    SQLLEN indicator = 0;
    check(SQLGetData(m_handle.get(), number, cType, &value, sizeof value, &indicator));
    if (indicator == SQL_NULL_DATA) {
        return std::nullopt;
    }
    return value;
}

DbVariant OdbcStatement::readVariant(SQLUSMALLINT number, VariantRequest request) {
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    check(SQLDescribeCol(m_handle.get(), number, nullptr, 0, nullptr, &sqlType, &size, &digits, &nullable));
    // A request for text overrides the column's own type, so a number or date then arrives as the
    // driver spells it.
    switch (request == VariantRequest::Text ? FieldKind::Text : kindForSqlType(sqlType)) {
    case FieldKind::Long:
        if (const auto value = readFixed<SQLINTEGER>(number, SQL_C_SLONG)) {
            return LONG{*value};
        }
        return {};
    case FieldKind::Double:
        if (const auto value = readFixed<SQLDOUBLE>(number, SQL_C_DOUBLE)) {
            return double{*value};
        }
        return {};
    case FieldKind::Date:
        if (const auto value = readFixed<SQL_TIMESTAMP_STRUCT>(number, SQL_C_TYPE_TIMESTAMP)) {
            return fromSqlTimestamp(*value);
        }
        return {};
    case FieldKind::LongBinary: {
        std::vector<BYTE> bytes;
        if (!readChunks(number, SQL_C_BINARY, bytes)) {
            return {};
        }
        return bytes;
    }
    default: {
        std::vector<BYTE> bytes;
        if (!readChunks(number, SQL_C_CHAR, bytes)) {
            return {};
        }
        return std::string(bytes.begin(), bytes.end());
    }
    }
}

// SQLGetData continues where the last call on the same column stopped, so the loop appends pieces
// until the driver reports the end. A binary of 100,000 bytes comes as 65,536 and then 34,464; a
// text of that size as 65,535 and 34,465, since a terminator takes one byte of the chunk. An empty
// value returns true with nothing in it, unlike NULL.
bool OdbcStatement::readChunks(SQLUSMALLINT number, SQLSMALLINT cType, std::vector<BYTE>& value) {
    value.clear();
    // A text chunk ends with the driver's terminator; a binary one fills its buffer.
    const std::size_t terminator = cType == SQL_C_CHAR ? 1 : 0;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(m_handle.get(), number, cType, chunk.data(),
                                            static_cast<SQLLEN>(chunk.size()), &indicator);
        // Reached when the previous piece came with a warning but was in fact the last.
        if (result == SQL_NO_DATA) {
            return true;
        }
        check(result);
        if (indicator == SQL_NULL_DATA) {
            return false;
        }
        const std::size_t room = chunk.size() - terminator;
        const std::size_t held =
            indicator == SQL_NO_TOTAL ? room : std::min(static_cast<std::size_t>(indicator), room);
        value.insert(value.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(held));
        // Plain success means the rest fitted; a cut piece returns SQL_SUCCESS_WITH_INFO and the
        // loop goes on.
        if (result == SQL_SUCCESS) {
            return true;
        }
    }
}

void OdbcStatement::finishResults() {
    // If a later result fails, check throws and the output members keep their old values.
    for (;;) {
        const SQLRETURN result = SQLMoreResults(m_handle.get());
        if (result == SQL_NO_DATA) {
            break;
        }
        check(result);
    }
    m_parameters.applyOutputs();
}

void OdbcStatement::reset() {
    SQLFreeStmt(m_handle.get(), SQL_CLOSE);
    // The driver must let go of the parameter addresses before the buffers behind them are
    // destroyed below.
    SQLFreeStmt(m_handle.get(), SQL_RESET_PARAMS);
    m_parameters = ParameterBinding();
}

} // namespace platform::odbc
