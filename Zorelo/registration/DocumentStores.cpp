/*
 * Copies owner texts between the settings and a document in the registry, and stamps a document
 * with a status before storing it. Both owner functions address the document by the formatted
 * serial number and walk kOwnerFields, so reading and writing agree on places and widths. Stamping
 * takes the value name from the document itself and writes to the machine hive instead of the
 * user's.
 */
#include "Zorelo/registration/DocumentStores.h"

#include "Zorelo/registration/OwnerFields.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/SerialNumberText.h"

#include <algorithm>

namespace {

void EmptyBlankStarts(TorvaIISettings& settings) {
    for (const OwnerField& field : kOwnerFields)
        if (std::string& text = settings.*field.member; !text.empty() && text.front() == ' ')
            text.clear();
}

// The status goes into the second of six fixed bytes: status 3 gives 00 03 00 FF FF FF.
constexpr std::array<BYTE, 6> statusBytes(BYTE status) {
    return {0, status, 0, 0xFF, 0xFF, 0xFF};
}

} // namespace

BOOL ReadDocUserDetails(TorvaIISettings& settings) {
    RegistrationDocument document{};
    if (!ReadRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, FormatSerialNumber(settings.SerialNumber),
                         document))
        return FALSE;
    // Must stay behind the lookup, because it changes the settings.
    EmptyBlankStarts(settings);
    for (const OwnerField& field : kOwnerFields)
        if (std::string& text = settings.*field.member; text.empty())
            text = OwnerTextFrom(document, field.inDocument, field.settingsWidth);
    return TRUE;
}

BOOL WriteDocUserDetails(TorvaIISettings& settings) {
    const std::string name = FormatSerialNumber(settings.SerialNumber);
    RegistrationDocument document{};
    (void)ReadRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, name, document);
    EmptyBlankStarts(settings);
    // A skipped empty text leaves the document's own text in place, so an owner text can't be
    // cleared this way.
    for (const OwnerField& field : kOwnerFields)
        if (const std::string& text = settings.*field.member; !text.empty())
            PutOwnerText(document, field.inDocument, field.settingsWidth, text);
    return WriteRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, name, document) ? TRUE : FALSE;
}

BOOL WriteRegistrationDocument(RegistrationDocument& document, BYTE status) {
    const auto marks = statusBytes(status);
    // The length is passed explicitly because the first byte is zero and would end a C string at
    // once.
    PutFieldBytes(document, document_fields::Status,
                  std::string_view(reinterpret_cast<const char*>(marks.data()), marks.size()));
    return WriteRecordValue(HKEY_LOCAL_MACHINE, kSyncSettingsKey, DocumentSerialText(document), document)
               ? TRUE
               : FALSE;
}
