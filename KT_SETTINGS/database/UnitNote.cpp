/*
 * Finds a unit's note in two look-ups: the serial number gives the ID_Device in Devices, and that
 * key selects the Note in SN_CU. A miss at either step ends in an empty string.
 */
#include "KT_SETTINGS/database/UnitNote.h"

#include "database/OneValueLookups.h"
#include "platform/text/StringFormat.h"

std::string ReadUnitNote(platform::odbc::OdbcConnection& database, DWORD serialNumber) {
    // The unit's key first, so that both look-ups bind their values.
    const std::unique_ptr<DbVariant> device = NewSelectValue(
        database, "ID_Device", "Devices", {{"SerialNumber", platform::formatString("%u", serialNumber)}});
    const auto* deviceKey = std::get_if<LONG>(device.get());
    // std::get_if gives null for a null pointer as well as for another type held, so this one test
    // covers both.
    if (!deviceKey)
        return {};
    const std::unique_ptr<DbVariant> note =
        NewSelectValue(database, "Note", "SN_CU", {{"ID_Device", *deviceKey}}, VariantRequest::Text);
    const auto* text = std::get_if<std::string>(note.get());
    return text ? *text : std::string();
}
