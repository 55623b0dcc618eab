// The readers of the owner's registration records over whatever the
// registry holds under a unit's name: the wizard's record, the device
// link's copy of the owner's details and the older document.

#include "Zorelo/registration/DocumentStores.h"
#include "Zorelo/registration/OwnerDetailsStore.h"
#include "Zorelo/registration/RecordFields.h"
#include "Zorelo/registration/RegistrationDocument.h"
#include "Zorelo/registration/RegistrationRecord.h"
#include "Zorelo/registration/RegistrationStores.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/SerialNumberText.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/StoreReset.h"
#include "platform/registry/Registry.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Where each reader looks for a unit's value.
struct RecordPlace {
    HKEY root;
    const char* keyPath;
};
// The index into this table also picks the reader in the switch of LLVMFuzzerTestOneInput, so the
// two must keep the same order: 0 is read by readRecord, 1 by ReadRegUserDetails and 2 by
// ReadDocUserDetails.
const RecordPlace kPlaces[] = {
    {HKEY_LOCAL_MACHINE, kRegistrationKey},
    {HKEY_LOCAL_MACHINE, kSyncSettingsKey},
    {HKEY_CURRENT_USER, kSyncSettingsKey},
};

// Values are mostly binary, as the suite writes them; the rest as the user's tools may.
constexpr DWORD kTypes[] = {REG_BINARY, REG_BINARY, REG_SZ, REG_DWORD, REG_NONE};

// Puts one value under the place's key, creating the key if need be. False means that the key or
// the value was refused; a key that was opened is closed in either case.
bool store(const RecordPlace& place, const std::string& name, DWORD type, const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    if (platform::registry::createKey(place.root, place.keyPath, KEY_ALL_ACCESS, &key, nullptr) != 0)
        return false;
    const bool stored = platform::registry::setValue(key, name.c_str(), type, bytes.data(),
                                                     static_cast<DWORD>(bytes.size())) == 0;
    platform::registry::closeKey(key);
    return stored;
}

void readRecord(const std::string& name) {
    RegistrationRecord record{};
    // The result is not looked at: the fields are read even when no record was found, which is why
    // the record is initialised above.
    ReadRegistrationRecord(name, record);
    (void)RecordValueName(record);
    for (const RecordField& field : kRegistrationLayout)
        (void)FieldText(record, field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    static fuzzing::StoreReset storeReset(500);
    FuzzedDataProvider input(data, size);
    // The range includes its upper end, hence the 1 taken off: three places give 0 to 2.
    const std::size_t place = input.ConsumeIntegralInRange<std::size_t>(0, std::size(kPlaces) - 1);
    const DWORD type = input.PickValueInArray(kTypes);
    TorvaIISettings settings;
    settings.SerialNumber = input.ConsumeIntegral<DWORD>();
    // The value's name comes from the same serial number that settings carries, because two of the
    // readers are handed settings and no name.
    const std::string name = FormatSerialNumber(settings.SerialNumber);
    const std::vector<BYTE> bytes = input.ConsumeRemainingBytes<BYTE>();
    if (!store(kPlaces[place], name, type, bytes))
        return 0;
    // Reached only when a value was stored; a refused one has already ended the input.
    storeReset.afterWrite();
    switch (place) {
    case 0:
        readRecord(name);
        break;
    case 1:
        (void)ReadRegUserDetails(settings);
        break;
    default:
        if (ReadDocUserDetails(settings)) {
            // Once the details have been accepted, the same value is read again as a whole
            // document, so that the two serial number readers run on it as well.
            RegistrationDocument document{};
            if (ReadRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, name, document)) {
                (void)DocumentSerialNumber(document);
                (void)DocumentSerialText(document);
            }
        }
        break;
    }
    return 0;
}
