/*
 * Walks the table of settings rows to build the parameter lists of the read and write calls and to
 * move values between the procedure's columns and the record. After a read, ReadValue turns each
 * column into its record field; before a write, WriteValue goes the other way; in a merge,
 * TakeValue copies from one record to another. The member types of a row pick the overload at
 * compile time, while its use and merge marks decide at run time whether it takes part.
 */
#include "database/SettingsRowExchange.h"

#include "database/SettingsRowFields.h"
#include "database/SettingsText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace recordset_fields;
using namespace settings_row;

namespace {

// The unit's share of the sound address table in a merge.
constexpr std::size_t kSoundAddressBytesTaken = 100;

// Turns one run into call parameters, keeping the run's order. A write leaves out the read-only
// rows: the eight rows of kUnitRun give eight parameters when fetched and five when written.
template <class C, std::size_t N>
std::vector<Field<C>> Parameters(const SettingsRowField<C> (&run)[N], SettingsCallShape shape) {
    std::vector<Field<C>> parameters;
    for (const SettingsRowField<C>& row : run) {
        if (row.use == RowFieldUse::ReadOnly && !shape.fetched) {
            continue;
        }
        // The key stays an input even in the read, whose other parameters are outputs. Lengths
        // follow the shape: [@DialUpPrefix] is bound with 11 when fetched and 2 when written.
        parameters.emplace_back(row.name, row.exchange, shape.fetched ? row.fetchedLength : row.writtenLength,
                                row.use == RowFieldUse::Key ? In : shape.direction,
                                shape.fetched ? row.fetchedType : TextType::Varchar,
                                std::visit([](auto pair) -> Member<C> { return pair.column; }, row.members));
    }
    return parameters;
}

// Every run, in no particular order.
template <class Action> void ForEachRun(Action action) {
    // The runs differ in length and in members class, so the action has to be generic. A new run
    // must be added here as well as to the parameter lists, or its fields would be bound but never
    // copied.
    action(kUnitRun);
    action(kGeneralRun);
    action(kUpdateRun);
    action(kFirmwareRun);
    action(kDeviceRun);
    action(kOwnerRun);
}

// Text that does not start with a number gives 0, and reading stops at the first character that is
// not a digit: "00123 " gives 123.
DWORD DecimalOf(const std::string& text) {
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
}

template <class C, class Column, class Value>
requires PlainPair<Column, Value>
void ReadValue(const SettingsRowField<C>&, const Column& column, Value& value) {
    value = static_cast<Value>(column);
}
template <class C> void ReadValue(const SettingsRowField<C>&, int centimetres, float& metres) {
    metres = static_cast<float>(centimetres / 100.0);
}
template <class C> void ReadValue(const SettingsRowField<C>& row, const std::string& column, char& value) {
    // Trimming first makes an all-blank dial text read as 0 instead of as a blank.
    value = FirstCharacter(row.kind == RowFieldKind::DialText ? TrimTrailingBlanks(column) : column);
}
template <class C> void ReadValue(const SettingsRowField<C>&, const CharBuffer& column, char& value) {
    value = FirstCharacter(column.data());
}
// A pair of texts also satisfies PlainPair; this overload wins as the more specialized one, so
// dial texts are trimmed and cut, not just copied.
template <class C>
void ReadValue(const SettingsRowField<C>& row, const std::string& column, std::string& value) {
    value = row.kind == RowFieldKind::DialText ? FirstCharacters(TrimTrailingBlanks(column), row.recordLength)
                                               : column;
}
template <class C> void ReadValue(const SettingsRowField<C>&, const std::string& column, DWORD& value) {
    value = DecimalOf(column);
}
// Saving a record read without its sound address table would wipe the table.
template <class C>
void ReadValue(const SettingsRowField<C>&, const std::vector<BYTE>& column, SoundAddressTable& value) {
    // Clearing first leaves zeros after a column shorter than the table, and taking the smaller
    // size keeps a longer one from running past its end.
    value.fill(0);
    std::copy_n(column.begin(), std::min(column.size(), value.size()), value.begin());
}

template <class C, class Column, class Value>
requires PlainPair<Column, Value>
void WriteValue(const SettingsRowField<C>&, const Value& value, Column& column) {
    column = static_cast<Column>(value);
}
// Rounded: truncating would store 1.15 m as 114 cm.
template <class C> void WriteValue(const SettingsRowField<C>&, float metres, int& centimetres) {
    centimetres = static_cast<int>(std::lround(metres * 100.0));
}
template <class C> void WriteValue(const SettingsRowField<C>&, char value, std::string& column) {
    column = CharacterText(value);
}
template <class C> void WriteValue(const SettingsRowField<C>&, char value, CharBuffer& column) {
    const std::string text = CharacterText(value);
    // copy adds no terminator, so the buffer is filled with NUL first and its last byte is left
    // out of the copy.
    column.fill('\0');
    text.copy(column.data(), column.size() - 1);
}
// An owner text of length 20 is cut to 19 characters before the call; other texts go out whole.
template <class C>
void WriteValue(const SettingsRowField<C>& row, const std::string& value, std::string& column) {
    column = row.kind == RowFieldKind::OwnerText
                 ? FirstCharacters(value, static_cast<std::size_t>(row.writtenLength - 1))
                 : value;
}
template <class C>
void WriteValue(const SettingsRowField<C>&, const SoundAddressTable& value, std::vector<BYTE>& column) {
    column.assign(value.begin(), value.end());
}

template <class Value> void TakeValue(const Value& unit, Value& working) {
    working = unit;
}
// Preferred over the template for the sound address table: bytes from index 100 on keep the
// working record's values.
void TakeValue(const SoundAddressTable& unit, SoundAddressTable& working) {
    std::copy_n(unit.begin(), kSoundAddressBytesTaken, working.begin());
}

} // namespace

std::vector<Field<SettingsRowMembers>> ReadCallParameters() {
    return joined<SettingsRowMembers>(Parameters(kUnitRun, kReadCall), Parameters(kGeneralRun, kReadCall),
                                      Parameters(kUpdateRun, kReadCall), Parameters(kFirmwareRun, kReadCall),
                                      Parameters(kDeviceRun, kReadCall), Parameters(kOwnerRun, kReadCall));
}

// The write passes the firmware after the device run.
std::vector<Field<SettingsRowMembers>> WriteCallParameters() {
    return joined<SettingsRowMembers>(Parameters(kUnitRun, kWriteCall), Parameters(kGeneralRun, kWriteCall),
                                      Parameters(kUpdateRun, kWriteCall), Parameters(kDeviceRun, kWriteCall),
                                      Parameters(kFirmwareRun, kWriteCall),
                                      Parameters(kOwnerRun, kWriteCall));
}

std::vector<Field<SettingsGeneralMembers>> GeneralCallParameters(SettingsCallShape shape) {
    return Parameters(kGeneralRun, shape);
}

void RecordFromSettingsRow(const SettingsRowMembers& row, TorvaIISettings& settings) {
    ForEachRun([&](const auto& run) {
        for (const auto& field : run) {
            if (field.use == RowFieldUse::WrittenOnly) {
                continue;
            }
            std::visit(
                [&](auto pair) {
                    if constexpr (requires { pair.record; }) {
                        ReadValue(field, row.*pair.column, settings.*pair.record);
                    }
                },
                field.members);
        }
    });
}

void SettingsRowFromRecord(const TorvaIISettings& settings, SettingsRowMembers& row) {
    ForEachRun([&](const auto& run) {
        for (const auto& field : run) {
            if (field.use == RowFieldUse::Key || field.use == RowFieldUse::ReadOnly) {
                continue;
            }
            // The decimal and unrecorded rows are keys or read-only: they have no conversion this way.
            std::visit(
                [&](auto pair) {
                    // A pair without a matching WriteValue is skipped with no compile error, so a
                    // new member pair needs an overload for this direction to be written.
                    if constexpr (requires { WriteValue(field, settings.*pair.record, row.*pair.column); }) {
                        WriteValue(field, settings.*pair.record, row.*pair.column);
                    }
                },
                field.members);
        }
    });
}

void TakeUnitSettings(const TorvaIISettings& unit, TorvaIISettings& working) {
    ForEachRun([&](const auto& run) {
        for (const auto& field : run) {
            // Fields without the mark, such as the top speed and the mileage totals, stay as the
            // working record has them.
            if (field.merge != Merge::UnitWins) {
                continue;
            }
            std::visit(
                [&](auto pair) {
                    if constexpr (requires { pair.record; }) {
                        TakeValue(unit.*pair.record, working.*pair.record);
                    }
                },
                field.members);
        }
    });
}
