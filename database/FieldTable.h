#pragma once
// The one table of a recordset class: each row names a parameter or column,
// its exchange kind, length and direction, and the member it binds. The
// statement's markers, the parameter and field counts and the binding all
// come from it. The builders pair each kind with the only member type it can
// bind.

#include "platform/odbc/BoundField.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace recordset_fields {

using platform::odbc::BoundField;
using platform::odbc::CharBuffer;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::TextType;

inline constexpr Direction Column = Direction::Column;
inline constexpr Direction In = Direction::In;
inline constexpr Direction Out = Direction::Out;
inline constexpr Direction InOut = Direction::InOut;

template <class R>
using Member = std::variant<int R::*, BYTE R::*, float R::*, double R::*, std::time_t R::*, std::string R::*,
                            std::vector<BYTE> R::*, CharBuffer R::*>;

template <class R> struct Field {
    constexpr Field(const char* name, FieldKind kind, int maxLength, Direction direction, TextType textType,
                    Member<R> member)
        : name(name), kind(kind), maxLength(maxLength), direction(direction), textType(textType),
          member(member) {}
    // A row built on a member that R inherits binds that member of R.
    template <class Base>
    requires(std::is_base_of_v<Base, R> && !std::is_same_v<Base, R>) constexpr Field(const Field<Base>& row)
        : Field(row.name, row.kind, row.maxLength, row.direction, row.textType,
                std::visit([](auto pointer) -> Member<R> { return pointer; }, row.member)) {}

    const char* name;
    FieldKind kind;
    int maxLength;
    Direction direction;
    TextType textType;
    Member<R> member;

    [[nodiscard]] BoundField resolve(R& recordset) const {
        void* address = std::visit([&](auto pointer) -> void* { return &(recordset.*pointer); }, member);
        return {name, kind, maxLength, direction, textType, address};
    }
};

template <class R> constexpr Field<R> Long(const char* name, LONG R::*member, Direction direction = Column) {
    return {name, FieldKind::Long, 0, direction, TextType::Varchar, member};
}
template <class R> constexpr Field<R> Int(const char* name, int R::*member, Direction direction = Column) {
    return {name, FieldKind::Int, 0, direction, TextType::Varchar, member};
}
template <class R> constexpr Field<R> Byte(const char* name, BYTE R::*member, Direction direction = Column) {
    return {name, FieldKind::Byte, 0, direction, TextType::Varchar, member};
}
template <class R> constexpr Field<R> Bool(const char* name, BOOL R::*member, Direction direction = Column) {
    return {name, FieldKind::Bool, 0, direction, TextType::Varchar, member};
}
template <class R>
constexpr Field<R> Single(const char* name, float R::*member, Direction direction = Column) {
    return {name, FieldKind::Single, 0, direction, TextType::Varchar, member};
}
template <class R>
constexpr Field<R> Double(const char* name, double R::*member, Direction direction = Column) {
    return {name, FieldKind::Double, 0, direction, TextType::Varchar, member};
}
template <class R>
constexpr Field<R> Date(const char* name, std::time_t R::*member, Direction direction = Column) {
    return {name, FieldKind::Date, 0, direction, TextType::Varchar, member};
}
template <class R>
constexpr Field<R> Text(const char* name, std::string R::*member, int maxLength,
                        Direction direction = Column) {
    return {name, FieldKind::Text, maxLength, direction, TextType::Varchar, member};
}
// One character exchanged through a two-character buffer.
template <class R>
constexpr Field<R> CharText(const char* name, CharBuffer R::*member, TextType type, Direction direction) {
    return {name, FieldKind::CharBuffer, 2, direction, type, member};
}
template <class R>
constexpr Field<R> Binary(const char* name, std::vector<BYTE> R::*member, int maxLength,
                          Direction direction = Column) {
    return {name, FieldKind::Binary, maxLength, direction, TextType::Varchar, member};
}
template <class R> constexpr Field<R> LongBinary(const char* name, std::vector<BYTE> R::*member) {
    return {name, FieldKind::LongBinary, 0, Column, TextType::Varchar, member};
}
// Position 0 of every procedure.
template <class R> constexpr Field<R> ReturnValue(LONG R::*member, const char* name = "[@RETURN_VALUE]") {
    return Long(name, member, Out);
}

// Runs of rows, each built on R or on a base of R, as one table in order.
template <class R, class... Runs> [[nodiscard]] std::vector<Field<R>> joined(const Runs&... runs) {
    std::vector<Field<R>> rows;
    (rows.insert(rows.end(), runs.begin(), runs.end()), ...);
    return rows;
}

// Every row of a table resolved against one recordset, in table order.
template <class R>
[[nodiscard]] std::vector<BoundField> resolveAll(const std::vector<Field<R>>& fields, R& recordset) {
    std::vector<BoundField> bound;
    bound.reserve(fields.size());
    for (const Field<R>& field : fields) {
        bound.push_back(field.resolve(recordset));
    }
    return bound;
}

} // namespace recordset_fields

// A stored procedure's call as the recordset issues it: the opening of its
// call text ("{? = CALL UpdateDbVersion (") and its parameters in marker
// order, the return value first; a few procedures also bind result columns.
template <class R> struct ProcedureTable {
    const char* className;
    const char* callOpening;
    std::vector<recordset_fields::Field<R>> parameters;
    std::vector<recordset_fields::Field<R>> columns = {};
};

// A query's bound columns, in select-list order.
template <class R> struct QueryTable {
    const char* className;
    std::vector<recordset_fields::Field<R>> columns;
};
