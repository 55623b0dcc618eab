#pragma once
// What the settings table drives: the parameter lists of the calls that read
// and write a unit's settings row, and the field-by-field read, write and
// merge of the record.

#include "database/FieldTable.h"
#include "database/SettingsProcedureMembers.h"
#include "records/SettingsRecord.h"

#include <vector>

// How a call passes the table's rows: in one direction (the key always as an
// input), with the fetched or the written lengths; read-only rows only when fetched.
struct SettingsCallShape {
    recordset_fields::Direction direction;
    bool fetched;
};
inline constexpr SettingsCallShape kReadCall{recordset_fields::Out, true};
inline constexpr SettingsCallShape kWriteCall{recordset_fields::In, false};

// ReadTorvaIISettings2's parameters after its return value, in marker order.
[[nodiscard]] std::vector<recordset_fields::Field<SettingsRowMembers>> ReadCallParameters();
// WriteTorvaIISettings2's.
[[nodiscard]] std::vector<recordset_fields::Field<SettingsRowMembers>> WriteCallParameters();
// "[@WarningRange]" to "[@Stolen]", which GetTorvaIISettings passes too.
[[nodiscard]] std::vector<recordset_fields::Field<SettingsGeneralMembers>>
GeneralCallParameters(SettingsCallShape shape);

// Every field the read fills, from its outputs.
void RecordFromSettingsRow(const SettingsRowMembers& row, TorvaIISettings& settings);
// Every input of the write from the record, but the key: the caller's.
void SettingsRowFromRecord(const TorvaIISettings& settings, SettingsRowMembers& row);
// The fields the unit wins in a merge, from the unit's record.
void TakeUnitSettings(const TorvaIISettings& unit, TorvaIISettings& working);
