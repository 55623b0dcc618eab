/*
 * Ties each owner text of the settings to its width and its places in the two registry layouts,
 * and converts between UTF-8 and the Windows-1252 bytes stored there. Both directions share one
 * cutting rule, applied to the Windows-1252 form.
 */
#include "Zorelo/registration/OwnerFields.h"

#include "Zorelo/registration/RegistrationDocument.h"
#include "Zorelo/registration/RegistrationRecord.h"
#include "platform/text/Cp1252.h"

#include <algorithm>

using T = TorvaIISettings;

const std::array<OwnerField, 8> kOwnerFields{{
    {&T::FirstName, 20, record_fields::FirstName, document_fields::FirstName},
    {&T::Surname, 20, record_fields::Surname, document_fields::Surname},
    {&T::Address, 100, record_fields::Address1, document_fields::Address},
    {&T::Postcode, 10, record_fields::Postcode, document_fields::Postcode},
    {&T::DayPhone, 15, record_fields::DayPhone, document_fields::DayPhone},
    {&T::EvePhone, 15, record_fields::EvePhone, document_fields::EvePhone},
    {&T::MobPhone, 15, record_fields::MobPhone, document_fields::MobPhone},
    {&T::Email, 40, record_fields::Email, document_fields::Email},
}};

namespace {

// Without a zero, find gives npos, the largest value, and drops out of the minimum. "Ann", a zero
// and more bytes at width 20 give min(size, 3, 20) = 3.
std::string cut(std::string bytes, std::size_t width) {
    bytes.resize(std::min({bytes.size(), bytes.find('\0'), width}));
    return bytes;
}

} // namespace

std::string OwnerTextFrom(std::span<const BYTE> record, const RecordField& field, std::size_t settingsWidth) {
    // Cut before converting, since the width counts Windows-1252 bytes.
    return platform::cp1252ToUtf8(cut(FieldBytes(record, field), settingsWidth));
}

void PutOwnerText(std::span<BYTE> record, const RecordField& field, std::size_t settingsWidth,
                  const std::string& utf8) {
    // Converted before cutting: "é" is two bytes in UTF-8 but one here, so a cut can't split it.
    PutFieldBytes(record, field, cut(platform::utf8ToCp1252(utf8), settingsWidth));
}
