#include "platform/odbc/ParameterBinding.h"

#include "platform/odbc/DbError.h"
#include "platform/odbc/FieldConversion.h"

#include <sqlext.h>

#include <algorithm>

namespace platform::odbc {

namespace {

SQLSMALLINT parameterTypeOf(Direction direction) {
    switch (direction) {
    case Direction::Out:
        return SQL_PARAM_OUTPUT;
    case Direction::InOut:
        return SQL_PARAM_INPUT_OUTPUT;
    default:
        return SQL_PARAM_INPUT;
    }
}

bool isVariableLength(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::CharBuffer || kind == FieldKind::Binary ||
           kind == FieldKind::LongBinary;
}

// Texts and binaries are declared with their length; a time with its seconds.
SQLULEN columnSizeOf(const BoundField& field) {
    if (field.kind == FieldKind::Date) {
        return 19;
    }
    if (isVariableLength(field.kind)) {
        return static_cast<SQLULEN>(std::max(field.maxLength, 1));
    }
    return 0;
}

} // namespace

ParameterBinding::ParameterBinding(SQLHSTMT statement, std::span<const BoundField> fields) {
    m_slots.reserve(fields.size());
    for (const BoundField& field : fields) {
        m_slots.push_back({field, {}, 0});
    }
    // Every slot is in place before the first bind: the driver keeps their addresses.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        bind(statement, static_cast<SQLUSMALLINT>(i + 1), m_slots[i]);
    }
}

void ParameterBinding::bind(SQLHSTMT statement, SQLUSMALLINT number, Slot& slot) {
    const BoundField& field = slot.field;
    const bool sendsValue = field.direction != Direction::Out;
    const bool receivesValue = field.direction != Direction::In;
    if (sendsValue) {
        slot.buffer = valueToBuffer(field);
        slot.indicator = static_cast<SQLLEN>(slot.buffer.size());
    }
    if (receivesValue) {
        slot.buffer.resize(std::max(slot.buffer.size(), receiveBufferSize(field)));
    }
    if (slot.buffer.empty()) {
        slot.buffer.resize(1); // an empty text or binary still needs an address
    }
    const DriverTypes types = driverTypesOf(field);
    const SQLRETURN result = SQLBindParameter(
        statement, number, parameterTypeOf(field.direction), types.cType, types.sqlType, columnSizeOf(field),
        0, slot.buffer.data(), static_cast<SQLLEN>(slot.buffer.size()), &slot.indicator);
    checkReturn(result, SQL_HANDLE_STMT, statement);
}

void ParameterBinding::applyOutputs() const {
    for (const Slot& slot : m_slots) {
        if (slot.field.direction == Direction::In || slot.indicator == SQL_NULL_DATA) {
            continue;
        }
        // An over-long value reports its whole length: keep what the buffer holds.
        const std::size_t held = isVariableLength(slot.field.kind) && slot.indicator != SQL_NO_TOTAL
                                     ? std::min(static_cast<std::size_t>(slot.indicator), slot.buffer.size())
                                     : slot.buffer.size();
        const bool isText = slot.field.kind == FieldKind::Text || slot.field.kind == FieldKind::CharBuffer;
        // A text that filled its buffer ends with the driver's terminator.
        bufferToMember(slot.field, slot.buffer.data(),
                       isText && held == slot.buffer.size() ? held - 1 : held);
    }
}

} // namespace platform::odbc
