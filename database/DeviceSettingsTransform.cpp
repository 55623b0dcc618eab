/*
 * Builds a unit's new settings block in a local copy and hands it over only when every step is
 * done. The row's settings go in first, the day's sunrise and sunset then cover the row's own
 * times, and the day number, dial strings and cleared bytes follow. The old block is still needed
 * at the end, because the top speed to be logged is read from it. An unusable dial number is
 * reported as an event and makes the result FALSE, while a database error leaves by exception.
 */
#include "database/DeviceSettingsTransform.h"

#include "common/EventReport.h"
#include "common/Utility.h"
#include "database/DeviceQueries.h"
#include "database/SettingsQueries.h"
#include "database/TopSpeedLog.h"
#include "database/TorvaSettingsLayout.h"
#include "platform/clock/Clock.h"
#include "platform/text/Cp1252.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::OdbcConnection;
using platform::odbc::TextType;
using namespace torva_settings;

namespace {

constexpr const char* kCaller = "TransformDeviceSettings";
// With ATDT in front and CR LF behind, the longest dial string is 4 + 14 + 2 = 20 bytes, which has
// to fit in kDialStringSize.
constexpr std::size_t kLongestDialNumber = 14;

// The first-generation unit counts the days of the year from 1 January as 1.
int DayOfYear(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year gives 366.
    return local.tm_yday + 1;
}

// A query whose filter or statement asks for one whole number.
template <class Query> class WithOneNumber : public Query {
public:
    WithOneNumber(OdbcConnection* database, LONG number) : Query(database), m_number(number) {
        // Has to equal the number of fields BoundParameters returns and of ? markers in the query.
        // The this-> is needed because the base class depends on the template argument.
        this->m_nParams = 1;
    }

protected:
    [[nodiscard]] std::vector<BoundField> BoundParameters() override {
        // The field carries the address of m_number, which as a member lives as long as the query.
        return {{"", FieldKind::Long, 0, Direction::In, TextType::Varchar, &m_number}};
    }

private:
    LONG m_number;
};

// Stores the low byte first, the order ReadLe16 expects: 1193 (0x04A9) becomes A9 04. Bits above
// the sixteenth are dropped.
void PutWord(std::span<BYTE, kTorvaSettingsSize> block, std::size_t offset, int value) {
    block[offset] = static_cast<BYTE>(value);
    block[offset + 1] = static_cast<BYTE>(value >> 8);
}

void PutRowSettings(std::span<BYTE, kTorvaSettingsSize> block, const DeviceSettingsRow& row) {
    for (const ByteField& field : kByteFields) {
        // Keeps only the low 8 bits, so a row value has to lie between 0 and 255 to arrive
        // unchanged.
        block[field.offset] = static_cast<BYTE>(row.*field.field);
    }
    BYTE flags = 0;
    for (std::size_t bit = 0; bit < kBandFlagBits.size(); ++bit) {
        // Any value other than 0 sets the bit, so a 2 in the row comes back as 1 when
        // TakeBlockValues reads the flags.
        flags |= static_cast<BYTE>((row.*kBandFlagBits[bit] != 0 ? 1 : 0) << bit);
    }
    block[kBandFlagsByte] = flags;
    PutWord(block, kNextUserWord, row.NextUser);
    // These times are provisional; PutSunrise overwrites both when the table has the day.
    PutWord(block, kDawnWord, row.Dawn);
    PutWord(block, kDuskWord, row.Dusk);
}

// The row's own times stand when the sunrise table has no row for the day.
void PutSunrise(std::span<BYTE, kTorvaSettingsSize> block, OdbcConnection& database, int day) {
    WithOneNumber<CSunrise> sunrise(&database, day);
    sunrise.m_strFilter = "DayOfYear = ?";
    sunrise.Open(ServerRecordset::AFX_DB_USE_DEFAULT_TYPE, nullptr, ServerRecordset::none);
    if (!sunrise.IsEOF()) {
        PutWord(block, kDawnWord, sunrise.m_Sunrise);
        PutWord(block, kDuskWord, sunrise.m_Sunset);
    }
}

struct DialNumbers {
    std::string a;
    std::string b;
};

std::optional<DialNumbers> CountryNumbers(OdbcConnection& database, LONG code) {
    WithOneNumber<CSelectCountries> country(&database, code);
    country.m_strSQL =
        "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, "
        "InternationalDialCode, HomeCountryDialCode FROM dbo.Countries WHERE (Code = ?)";
    country.Open(ServerRecordset::AFX_DB_USE_DEFAULT_TYPE, nullptr, ServerRecordset::readOnly);
    // One missing number rejects the country as a whole, so a block never mixes a country number
    // with one of the unit's own.
    if (country.IsEOF() || country.m_PhoneNumberA.empty() || country.m_PhoneNumberB.empty()) {
        return std::nullopt;
    }
    return DialNumbers{country.m_PhoneNumberA, country.m_PhoneNumberB};
}

void Report(DialNumberEvent event, const std::string& text) {
    ReportEventMsg(kCaller, 0, 0, text.c_str(), TRACE_ERROR, 0, event, CurrentEventLevel(), 0, nullptr, true);
}

// Writes the dial string of a number that fits, in the unit's code page.
bool PutDialString(std::span<BYTE, kTorvaSettingsSize> block, std::size_t offset, const std::string& number) {
    // Converted before it is measured, because the limit counts bytes in the unit's code page: an
    // é takes two bytes in UTF-8 but one here.
    const std::string bytes = platform::utf8ToCp1252(number);
    if (bytes.empty() || bytes.size() > kLongestDialNumber) {
        return false;
    }
    const std::string dial = "ATDT" + bytes + "\r\n";
    const auto field = block.subspan(offset, kDialStringSize);
    // Blanks the whole field first, so that nothing of a longer earlier string is left behind. A
    // number of 7 digits fills 13 bytes and spaces fill the rest.
    std::fill(field.begin(), field.end(), BYTE{' '});
    std::copy(dial.begin(), dial.end(), field.begin());
    return true;
}

bool PutDialStrings(std::span<BYTE, kTorvaSettingsSize> block, const DeviceSettingsRow& row,
                    OdbcConnection& database) {
    const std::optional<DialNumbers> country = CountryNumbers(database, row.CountryCode);
    if (!country) {
        Report(EVENT_COUNTRY_WITHOUT_NUMBERS,
               platform::formatString("Country %ld has not both PhoneNumberA and PhoneNumberB",
                                      static_cast<long>(row.CountryCode)));
    }
    // Each reference binds to a string inside country or row, both of which outlive the loop, so
    // no number is copied.
    const struct {
        std::size_t offset;
        const char* name;
        const std::string& number;
    } strings[] = {
        {kDialStringA, country ? "PhoneNumberA" : "PhoneA", country ? country->a : row.PhoneA},
        {kDialStringB, country ? "PhoneNumberB" : "PhoneB", country ? country->b : row.PhoneB},
    };
    bool written = true;
    for (const auto& string : strings) {
        if (PutDialString(block, string.offset, string.number)) {
            continue;
        }
        // The loop goes on after a failure, so the second number is still written or reported.
        written = false;
        if (country) {
            Report(EVENT_COUNTRY_NUMBER_TOO_LONG,
                   platform::formatString("Country %ld: %s \"%s\" is longer than %zu characters",
                                          static_cast<long>(row.CountryCode), string.name,
                                          string.number.c_str(), kLongestDialNumber));
        } else {
            Report(EVENT_OWN_NUMBER_UNUSABLE,
                   platform::formatString("Unit %s: %s \"%s\" is not 1 to %zu characters long",
                                          row.SerialNumber.c_str(), string.name, string.number.c_str(),
                                          kLongestDialNumber));
        }
    }
    return written;
}

} // namespace

BOOL TransformDeviceSettings(std::span<BYTE, kTorvaSettingsSize> block, const DeviceSettingsRow& row,
                             OdbcConnection& database) {
    // Built aside, so that a database failure leaves the caller's block as it was.
    std::array<BYTE, kTorvaSettingsSize> built{};
    // Bytes that no later step writes, including a dial string whose number is refused, keep the
    // values they had.
    std::copy(block.begin(), block.end(), built.begin());
    // Taken once, so that the sunrise lookup and the day number in the block agree even around
    // midnight.
    const int today = DayOfYear(platform::clock().now());
    PutRowSettings(built, row);
    PutSunrise(built, database, today);
    PutWord(built, kDayOfYearWord, today);
    const bool dialStringsWritten = PutDialStrings(built, row, database);
    built[kTopSpeedByte] = 0;
    built[kTakeOverByte] = 0;

    // Read from the caller's block, because the byte in the copy has just been cleared.
    const BYTE topSpeed = block[kTopSpeedByte];
    if (IsRecordedTopSpeed(topSpeed)) {
        // Comes after the other database work, so a failure there logs no speed; if the insert
        // itself throws, the caller's block still holds the speed.
        InsertTopSpeed(row.SerialNumber, topSpeed, database);
    }
    std::copy(built.begin(), built.end(), block.begin());
    return dialStringsWritten ? TRUE : FALSE;
}
