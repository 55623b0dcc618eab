/*
 * Copies the owner texts between the settings and the unit's registration record in the machine
 * hive, with kOwnerFields giving each text's place and width. Writing reads the stored record
 * first, changes the owner fields in it and puts the whole record back.
 */
#include "Zorelo/registration/OwnerDetailsStore.h"

#include "Zorelo/registration/OwnerFields.h"
#include "Zorelo/registration/RegistrationRecord.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/SerialNumberText.h"

BOOL ReadRegUserDetails(TorvaIISettings& settings) {
    RegistrationRecord record{};
    if (!ReadRecordValue(HKEY_LOCAL_MACHINE, kSyncSettingsKey, FormatSerialNumber(settings.SerialNumber),
                         record))
        return FALSE;
    for (const OwnerField& field : kOwnerFields)
        settings.*field.member = OwnerTextFrom(record, field.inRecord, field.settingsWidth);
    return TRUE;
}

BOOL WriteRegUserDetails(const TorvaIISettings& settings) {
    const std::string name = FormatSerialNumber(settings.SerialNumber);
    RegistrationRecord record{};
    (void)ReadRecordValue(HKEY_LOCAL_MACHINE, kSyncSettingsKey, name, record);
    // Empty texts are passed on too, so the settings decide all eight fields, unlike in
    // WriteDocUserDetails.
    for (const OwnerField& field : kOwnerFields)
        PutOwnerText(record, field.inRecord, field.settingsWidth, settings.*field.member);
    return WriteRecordValue(HKEY_LOCAL_MACHINE, kSyncSettingsKey, name, record) ? TRUE : FALSE;
}
