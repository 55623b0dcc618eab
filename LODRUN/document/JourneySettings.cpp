/*
 * Keeps the journey settings in the registry under HKEY_LOCAL_MACHINE, split between a key for the
 * device's serial and one for the program. Load begins with defaults and replaces just the values
 * it can read, so a missing value is no error; Save writes the same names back. Tables of names
 * and fields serve both directions and keep them in step. The language goes its own way:
 * LoadLanguage alone reads and writes it.
 */
#include "LODRUN/document/JourneySettings.h"

#include "LODRUN/document/DecimalText.h"
#include "LODRUN/document/SerialKeyName.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace {

// Stands in when no "Lang" value can be read; it still passes through the conversion and is
// written back.
constexpr const char* kDesignLanguage = "eng";
constexpr DWORD kLanguageBuffer = 260;

// The per-device DWORD values, in the order they are read and written.
struct DeviceValue {
    const char* name;
    DWORD JourneySettings::*field;
};
// A DWORD field added here is both loaded and saved. OdoOffset, TF and TT are not DWORDs and need
// a cast, so they are handled outside the table.
constexpr DeviceValue kFlagValues[] = {
    {"Units", &JourneySettings::Units}, {"B", &JourneySettings::B}, {"C", &JourneySettings::C},
    {"P", &JourneySettings::P},         {"U", &JourneySettings::U}, {"F", &JourneySettings::F},
    {"T", &JourneySettings::T},
};

// The span points into the settings object itself, so it must not outlive it, and writing through
// it changes the settings.
struct ProgramArrays {
    const char* name;
    std::span<DWORD> values;
};

std::array<ProgramArrays, 6> programArrays(JourneySettings& s) {
    return {{{"JC", s.JC}, {"PC", s.PC}, {"JCW", s.JCW}, {"PCW", s.PCW}, {"JCE", s.JCE}, {"PCE", s.PCE}}};
}

bool ok(LONG rc) {
    return rc == platform::ERROR_SUCCESS;
}

// Reads into a local first, so that a failed query leaves the field at its default.
void readDword(CRegKey& key, const char* name, DWORD& field) {
    DWORD value = 0;
    if (ok(key.QueryValue(value, name)))
        field = value;
}

void readTime(CRegKey& key, const char* name, std::time_t& field) {
    DWORD value = 0;
    if (ok(key.QueryValue(value, name)))
        field = static_cast<std::time_t>(value);
}

// Only a value of the array's own size replaces it.
void readArray(CRegKey& key, const ProgramArrays& array) {
    // A scratch copy keeps a failed or odd-sized read from damaging the defaults. JC has 14
    // DWORDs, so its value must be 56 bytes long; one of 24 bytes is ignored.
    std::vector<DWORD> read(array.values.size());
    DWORD size = static_cast<DWORD>(array.values.size_bytes());
    if (ok(key.QueryValue(reinterpret_cast<BYTE*>(read.data()), array.name, &size)) &&
        size == array.values.size_bytes())
        std::copy(read.begin(), read.end(), array.values.begin());
}

// A serial that yields no key name fails before the registry is touched. The device key comes
// first, so when creating, it may exist already although the program key then fails.
bool openBoth(const std::string& serial, REGSAM access, bool create, CRegKey& device, CRegKey& program) {
    const std::optional<std::string> deviceKey = SerialSettingsKey(serial);
    if (!deviceKey)
        return false;
    if (create)
        return ok(device.Create(HKEY_LOCAL_MACHINE, deviceKey->c_str(), nullptr, REG_OPTION_NON_VOLATILE,
                                access, nullptr, nullptr)) &&
               ok(program.Create(HKEY_LOCAL_MACHINE, kLodrunKey, nullptr, REG_OPTION_NON_VOLATILE, access,
                                 nullptr, nullptr));
    return ok(device.Open(HKEY_LOCAL_MACHINE, deviceKey->c_str(), access)) &&
           ok(program.Open(HKEY_LOCAL_MACHINE, kLodrunKey, access));
}

// The offset is stored as whole metres: 1234.7 is written as 1234.
bool writeDeviceValues(CRegKey& key, const JourneySettings& s) {
    if (!ok(key.SetValue(static_cast<DWORD>(s.OdoOffset), "OdoOffset")))
        return false;
    for (const DeviceValue& value : kFlagValues)
        if (!ok(key.SetValue(s.*value.field, value.name)))
            return false;
    return ok(key.SetValue(static_cast<DWORD>(s.TF), "TF")) &&
           ok(key.SetValue(static_cast<DWORD>(s.TT), "TT")) && ok(key.SetValue(s.LSI, "LSI"));
}

// The settings are not const because programArrays hands out writable spans.
bool writeProgramValues(CRegKey& key, JourneySettings& s, const std::string& serial) {
    if (!ok(key.SetValue(s.RW, "RW")))
        return false;
    for (const ProgramArrays& array : programArrays(s))
        if (!ok(key.SetValue(reinterpret_cast<BYTE*>(array.values.data()),
                             static_cast<DWORD>(array.values.size_bytes()), array.name)))
            return false;
    // Stores the serial passed in; the member S keeps what it held.
    return ok(key.SetValue(serial, "S"));
}

} // namespace

void JourneySettings::SetDefaults() {
    // The assignment below replaces the whole object, so the language has to be carried across it.
    // DecimalSeparator returns to "." as well, and Load does not read it back.
    const std::string language = Lang;
    *this = JourneySettings{};
    Lang = language;
    TF = TT = std::time(nullptr);
    JC.fill(1);
    PC.fill(1);
    JCE.fill(1);
    PCE.fill(1);
    JCW = kDefaultJourneyWidths;
    PCW = kDefaultPointWidths;
}

BOOL JourneySettings::LoadLanguage() {
    CRegKey key;
    if (!ok(key.Open(HKEY_LOCAL_MACHINE, kLodrunKey, KEY_READ | KEY_WRITE)))
        return TRUE;
    char buffer[kLanguageBuffer] = {};
    // The last byte of the zeroed buffer is held back, so the text ends in a null even when the
    // stored value has none.
    DWORD size = sizeof buffer - 1;
    std::string code = ok(key.QueryValue(buffer, "Lang", &size)) ? std::string(buffer) : kDesignLanguage;
    // A code that cannot be converted leaves Lang and the registry as they were.
    if (!CTranslationsManager::Convert2ISO639_3(code))
        return TRUE;
    // Set before the write, so the new language applies even when FALSE is returned.
    Lang = code;
    return ok(key.SetValue(code, "Lang"));
}

BOOL JourneySettings::Load(const std::string& serial) {
    SetDefaults();
    CRegKey device;
    CRegKey program;
    if (!openBoth(serial, KEY_READ, false, device, program)) {
        SetDefaults();
        return TRUE;
    }
    DWORD offset = 0;
    if (ok(device.QueryValue(offset, "OdoOffset")))
        OdoOffset = static_cast<float>(offset);
    for (const DeviceValue& value : kFlagValues)
        readDword(device, value.name, this->*value.field);
    readTime(device, "TF", TF);
    readTime(device, "TT", TT);
    readDword(device, "LSI", LSI);
    readDword(program, "RW", RW);
    for (const ProgramArrays& array : programArrays(*this))
        readArray(program, array);
    (void)program.QueryValue(S, "S");
    return TRUE;
}

// Nothing is rolled back: after a failure the values written so far stay, and a failure in the
// device values means the program values are not attempted.
BOOL JourneySettings::Save(const std::string& serial) {
    CRegKey device;
    CRegKey program;
    if (serial.empty() || !openBoth(serial, KEY_ALL_ACCESS, true, device, program))
        return FALSE;
    return writeDeviceValues(device, *this) && writeProgramValues(program, *this, serial);
}

// A missing key and a missing value look the same to the caller.
std::string JourneySettings::ReadProgramString(const char* name, const std::string& defaultValue) {
    CRegKey key;
    std::string value;
    if (!ok(key.Open(HKEY_LOCAL_MACHINE, kLodrunKey, KEY_READ)) || !ok(key.QueryValue(value, name)))
        return defaultValue;
    return value;
}

void JourneySettings::LocaliseDecimal(std::string& text) const {
    // The leading :: is needed, since the member of the same name hides the free function here.
    text = ::LocaliseDecimal(text, DecimalSeparator);
}
