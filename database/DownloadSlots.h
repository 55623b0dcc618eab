#pragma once
// Where a unit's settings record keeps the countries and location types it
// downloads: a country's byte at its code, a type's at its slot (codes 1 and
// 2 one below, the rest their own; slot 2 belongs to no type).

#include "platform/WinTypes.h"

#include <cstddef>
#include <optional>

inline constexpr LONG kLastCountryCode = 255;
inline constexpr LONG kLastTypeCode = 245;
inline constexpr std::size_t kNoTypeSlot = 2;
// The slots past the last type code are the unit's own.
inline constexpr std::size_t kFirstTrailingSlot = 246;

// The bits of a country's byte and of a type's slot.
inline constexpr BYTE kCountryChosen = 0x80;
inline constexpr BYTE kCountryMaps = 0x01;
inline constexpr BYTE kTypeChosen = 0x01;
inline constexpr BYTE kTypeWarns = 0x02;

// The slot of a type code from 1 to 245; none for code 0, which has no slot,
// and for codes beyond, whose slots are the unit's fixed trailing ones.
[[nodiscard]] std::optional<std::size_t> SlotOfTypeCode(LONG code);
[[nodiscard]] LONG TypeCodeOfSlot(std::size_t slot);
