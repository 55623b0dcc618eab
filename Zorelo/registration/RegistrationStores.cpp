#include "Zorelo/registration/RegistrationStores.h"

#include "Zorelo/registration/RegistryRecordValues.h"

BOOL WriteRegistrationRecord(const RegistrationRecord& record) {
    const std::string name = RecordValueName(record);
    // A record without a name would land in the key's default value, where nobody looks.
    if (name.empty())
        return FALSE;
    return WriteRecordValue(HKEY_LOCAL_MACHINE, kRegistrationKey, name, record) ? TRUE : FALSE;
}

BOOL ReadRegistrationRecord(const std::string& serialText, RegistrationRecord& record) {
    (void)ReadRecordValue(HKEY_LOCAL_MACHINE, kRegistrationKey, serialText, record);
    return TRUE;
}
