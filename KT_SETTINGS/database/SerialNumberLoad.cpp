/*
 * Turns a typed serial number into a loaded settings record, stopping at the first step that
 * fails. A wrong length therefore touches neither the text, the record nor the database, while a
 * rejected number comes back with the text upper-cased and the record already reset.
 */
#include "KT_SETTINGS/database/SerialNumberLoad.h"

#include "common/SerialNumberText.h"
#include "database/SettingsRead.h"
#include "database/UnitProcedures.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kSerialNumberLength = 9;
constexpr LONG kSerialNumberAccepted = 1;

bool IsAccepted(platform::odbc::OdbcConnection& database, DWORD serialNumber) {
    CCallIsValidSerialNumber check(&database);
    check.m_SerialNumber = platform::formatString("%u", serialNumber);
    check.Execute();
    // Any other return value counts as a rejection; a database error throws instead.
    return check.m_RETURN_VALUE == kSerialNumberAccepted;
}

} // namespace

SerialNumberLoad LoadUnitBySerialNumber(platform::odbc::OdbcConnection& database, std::string& serialText,
                                        TorvaIISettings& settings) {
    if (serialText.size() != kSerialNumberLength) {
        return SerialNumberLoad::WrongLength;
    }
    std::transform(serialText.begin(), serialText.end(), serialText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Done before the check, so a previous unit's values do not linger when the number is
    // rejected.
    ResetSettingsRecord(settings);
    const DWORD serialNumber = DeformatSerialNumber(serialText);
    if (!IsAccepted(database, serialNumber)) {
        return SerialNumberLoad::Rejected;
    }
    switch (ReadUnitSettings(database, serialNumber, settings, FALSE)) {
    case SettingsReadResult::Read:
        return SerialNumberLoad::Loaded;
    case SettingsReadResult::NoSettingsRow:
        return SerialNumberLoad::NoSettingsRow;
    // Leaves the switch for the final return, which also covers a value without a case.
    case SettingsReadResult::Failed:
        break;
    }
    return SerialNumberLoad::ReadFailed;
}
