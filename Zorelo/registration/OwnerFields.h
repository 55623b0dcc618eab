#pragma once
// Where the settings record's eight owner texts live in the registration
// record and in the older document. Copies take the text up to its first
// zero, at most the narrower of the two fields.

#include "Zorelo/registration/RecordFields.h"
#include "records/SettingsRecord.h"

#include <array>
#include <cstddef>
#include <string>

struct OwnerField {
    std::string TorvaIISettings::*member;
    std::size_t settingsWidth; // Windows-1252 bytes in the device's block
    RecordField inRecord;
    RecordField inDocument;
};

extern const std::array<OwnerField, 8> kOwnerFields;

// The field's text of the record as the settings record holds it (UTF-8).
[[nodiscard]] std::string OwnerTextFrom(std::span<const BYTE> record, const RecordField& field,
                                        std::size_t settingsWidth);
// The settings text into the record's field, cut to the narrower width.
void PutOwnerText(std::span<BYTE> record, const RecordField& field, std::size_t settingsWidth,
                  const std::string& utf8);
