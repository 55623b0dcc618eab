#pragma once
// The device link's registry copy of the owner's details: one 720-byte
// value per unit directly under the sync settings key, named by the unit's
// serial number text. Only its eight owner fields are used.

#include "platform/WinTypes.h"
#include "records/SettingsRecord.h"

// TRUE when the unit's copy was found and its eight texts copied into the
// settings (empty ones too); FALSE, settings untouched, otherwise.
[[nodiscard]] BOOL ReadRegUserDetails(TorvaIISettings& settings);
// Updates the eight fields of the unit's copy, keeping its other bytes (zero
// for a new copy); FALSE when the registry refused.
[[nodiscard]] BOOL WriteRegUserDetails(const TorvaIISettings& settings);
