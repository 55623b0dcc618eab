/*
 * Converts between a recordset's members and the raw buffers exchanged with the ODBC driver. The
 * field's kind decides everything: a table gives the driver types and the fixed sizes, and the
 * switches give the type through which the untyped member pointer is used. Outgoing values go
 * through valueToBuffer; incoming ones go through bufferToMember, or storeNull when there is no
 * value. A kind that does not match its member's real type would corrupt memory, as nothing here
 * can check it.
 */
#include "platform/odbc/FieldConversion.h"

#include "platform/odbc/SqlTime.h"
#include "platform/strings/Utf8Text.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace platform::odbc {

namespace {

// One row for each kind: the C type of the buffer, the SQL type declared to the driver and the
// buffer's size.
struct KindTraits {
    FieldKind kind;
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    std::size_t fixedSize; // buffer bytes of a fixed-size value; 0 for texts and binaries
};

// The rows must stand in the order of FieldKind, because traitsOf uses the kind as an index.
constexpr KindTraits kKinds[] = {
    {FieldKind::Long, SQL_C_SLONG, SQL_INTEGER, sizeof(SQLINTEGER)},
    {FieldKind::Int, SQL_C_SLONG, SQL_INTEGER, sizeof(SQLINTEGER)},
    {FieldKind::Byte, SQL_C_UTINYINT, SQL_TINYINT, sizeof(SQLCHAR)},
    {FieldKind::Bool, SQL_C_BIT, SQL_BIT, sizeof(SQLCHAR)},
    {FieldKind::Single, SQL_C_FLOAT, SQL_REAL, sizeof(SQLREAL)},
    {FieldKind::Double, SQL_C_DOUBLE, SQL_DOUBLE, sizeof(SQLDOUBLE)},
    {FieldKind::Date, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)},
    {FieldKind::Text, SQL_C_CHAR, SQL_VARCHAR, 0},
    {FieldKind::CharBuffer, SQL_C_CHAR, SQL_VARCHAR, 0},
    {FieldKind::Binary, SQL_C_BINARY, SQL_VARBINARY, 0},
    {FieldKind::LongBinary, SQL_C_BINARY, SQL_LONGVARBINARY, 0},
};

const KindTraits& traitsOf(FieldKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

template <class T> T& memberAs(const BoundField& field) {
    return *static_cast<T*>(field.member);
}

// Copies the object's bytes as they are in memory, so T must be trivially copyable and exactly the
// type the driver expects.
template <class T> std::vector<char> bytesOf(const T& value) {
    std::vector<char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Copying instead of casting the pointer avoids any demand on the alignment of data, which must
// hold at least sizeof(T) bytes.
template <class T> T valueFrom(const char* data) {
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The view points into the member itself and is valid only while that member is unchanged. A
// CharBuffer ends at its first zero, or at its full size if it has none.
std::string_view textOf(const BoundField& field) {
    if (field.kind == FieldKind::CharBuffer) {
        const CharBuffer& buffer = memberAs<CharBuffer>(field);
        return {buffer.data(),
                static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin())};
    }
    return memberAs<std::string>(field);
}

// maxLength counts the terminator, so one less is kept: 2 leaves one character. The max keeps a
// maxLength of 0 from becoming a huge unsigned number.
void storeText(const BoundField& field, std::string_view text) {
    const std::string_view kept =
        utf8Prefix(text, static_cast<std::size_t>(std::max(field.maxLength - 1, 0)));
    if (field.kind == FieldKind::CharBuffer) {
        CharBuffer& buffer = memberAs<CharBuffer>(field);
        // Clearing first and copying at most 4 of the 5 bytes guarantees a terminator and leaves
        // nothing of an older, longer character.
        buffer.fill('\0');
        std::copy_n(kept.begin(), std::min(kept.size(), buffer.size() - 1), buffer.begin());
    } else {
        memberAs<std::string>(field).assign(kept);
    }
}

} // namespace

// Checks at compile time that row i describes kind i and that the last row is LongBinary, so a
// kind inserted without its row stops the build.
constexpr bool kindsInEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        if (static_cast<std::size_t>(kKinds[i].kind) != i) {
            return false;
        }
    }
    return std::size(kKinds) == static_cast<std::size_t>(FieldKind::LongBinary) + 1;
}
static_assert(kindsInEnumOrder(), "traitsOf indexes the table by kind");

DriverTypes driverTypesOf(const BoundField& field) {
    const KindTraits& traits = traitsOf(field.kind);
    // textType matters only for the two text kinds: Char declares SQL_CHAR in place of the table's
    // SQL_VARCHAR, while the C type stays the same.
    const bool isChar = (field.kind == FieldKind::Text || field.kind == FieldKind::CharBuffer) &&
                        field.textType == TextType::Char;
    return {traits.cType, isChar ? static_cast<SQLSMALLINT>(SQL_CHAR) : traits.sqlType};
}

std::size_t receiveBufferSize(const BoundField& field) {
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::CharBuffer:
        // Allows four bytes of UTF-8 for each character and one for the terminator: a maxLength of
        // 50 gives 201 bytes.
        return static_cast<std::size_t>(field.maxLength) * 4 + 1;
    case FieldKind::Binary:
        return static_cast<std::size_t>(field.maxLength);
    case FieldKind::LongBinary:
        // A LongBinary has no upper limit, so 0 says that no size can be fixed beforehand.
        return 0;
    default:
        return traitsOf(field.kind).fixedSize;
    }
}

std::vector<char> valueToBuffer(const BoundField& field) {
    switch (field.kind) {
    case FieldKind::Long:
    case FieldKind::Int:
        // Long shares this branch, which requires LONG to be the same type as int.
        return bytesOf<SQLINTEGER>(memberAs<int>(field));
    case FieldKind::Byte:
        return bytesOf<SQLCHAR>(memberAs<BYTE>(field));
    case FieldKind::Bool:
        // Any nonzero BOOL is sent as 1, because a bit column takes only 0 or 1.
        return bytesOf<SQLCHAR>(memberAs<BOOL>(field) != 0 ? 1 : 0);
    case FieldKind::Single:
        return bytesOf<SQLREAL>(memberAs<float>(field));
    case FieldKind::Double:
        return bytesOf<SQLDOUBLE>(memberAs<double>(field));
    case FieldKind::Date:
        return bytesOf(toSqlTimestamp(memberAs<std::time_t>(field)));
    case FieldKind::Text:
    case FieldKind::CharBuffer: {
        const std::string_view text = utf8Prefix(textOf(field), static_cast<std::size_t>(field.maxLength));
        // No terminator is added, so the length of the text has to be taken from the size of the
        // vector.
        return {text.begin(), text.end()};
    }
    case FieldKind::Binary:
    case FieldKind::LongBinary: {
        const std::vector<BYTE>& bytes = memberAs<std::vector<BYTE>>(field);
        // Binary is cut to maxLength without an error; LongBinary is sent whole.
        const std::size_t count = field.kind == FieldKind::Binary
                                      ? std::min(bytes.size(), static_cast<std::size_t>(field.maxLength))
                                      : bytes.size();
        return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    }
    return {};
}

// length is used only for texts and binaries. The other kinds read their fixed size, so data must
// hold that many bytes whatever length says.
void bufferToMember(const BoundField& field, const char* data, std::size_t length) {
    switch (field.kind) {
    case FieldKind::Long:
    case FieldKind::Int:
        memberAs<int>(field) = valueFrom<SQLINTEGER>(data);
        break;
    case FieldKind::Byte:
        memberAs<BYTE>(field) = valueFrom<SQLCHAR>(data);
        break;
    case FieldKind::Bool:
        memberAs<BOOL>(field) = valueFrom<SQLCHAR>(data) != 0 ? TRUE : FALSE;
        break;
    case FieldKind::Single:
        memberAs<float>(field) = valueFrom<SQLREAL>(data);
        break;
    case FieldKind::Double:
        memberAs<double>(field) = valueFrom<SQLDOUBLE>(data);
        break;
    case FieldKind::Date:
        memberAs<std::time_t>(field) = fromSqlTimestamp(valueFrom<SQL_TIMESTAMP_STRUCT>(data));
        break;
    case FieldKind::Text:
    case FieldKind::CharBuffer:
        // length must not count a terminator, which would otherwise become part of the text.
        storeText(field, {data, length});
        break;
    case FieldKind::Binary:
    case FieldKind::LongBinary:
        // Replaces the old content; a length of 0 leaves an empty vector.
        memberAs<std::vector<BYTE>>(field).assign(data, data + length);
        break;
    }
}

// Gives the member a defined value, so that nothing of the previous row stays in it.
void storeNull(const BoundField& field) {
    switch (field.kind) {
    case FieldKind::Int:
        // Only Int can show NULL apart from a real 0; the other number kinds read 0 for both.
        memberAs<int>(field) = kIntPseudoNull;
        break;
    case FieldKind::Long:
    case FieldKind::Bool:
        memberAs<int>(field) = 0;
        break;
    case FieldKind::Byte:
        memberAs<BYTE>(field) = 0;
        break;
    case FieldKind::Single:
        memberAs<float>(field) = 0;
        break;
    case FieldKind::Double:
        memberAs<double>(field) = 0;
        break;
    case FieldKind::Date:
        memberAs<std::time_t>(field) = 0;
        break;
    case FieldKind::Text:
    case FieldKind::CharBuffer:
        // An empty text clears a string and fills a CharBuffer with zeros, so NULL and an empty
        // text look alike.
        storeText(field, {});
        break;
    case FieldKind::Binary:
    case FieldKind::LongBinary:
        memberAs<std::vector<BYTE>>(field).clear();
        break;
    }
}

} // namespace platform::odbc
