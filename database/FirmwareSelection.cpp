/*
 * Reads firmware rows by giving the firmware recordset a filter with three markers and binding the
 * wanted values to them. SelectFirmwareRows() builds the query object, opens it and copies each
 * row out before moving on. The version is first cut to one decimal, so the tolerance in the
 * filter applies to the rounded value.
 */
#include "database/FirmwareSelection.h"

#include "database/DeviceQueries.h"

#include <array>
#include <charconv>

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::TextType;

namespace {

// The markers are matched by position, so their order must stay that of the rows in
// BoundParameters(). A tolerance is used because floating-point versions rarely compare equal.
constexpr char kBoundFirmwareFilter[] = "(ABS(Version - ?) < 0.01) AND (DeviceType = ?) AND (ID_Country = ?)";

// The version as the filter always named it, "%.1f": 2.449 asks for 2.4.
float OneDecimal(float version) {
    // Ample room: the largest float has 39 digits before the point, plus a sign, the point and one
    // decimal.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(version),
                                       std::chars_format::fixed, 1);
    // Stays as the result if the conversion to text fails.
    float rounded = version;
    if (written.ec == std::errc{})
        (void)std::from_chars(text.data(), written.ptr, rounded);
    return rounded;
}

class BoundFirmwareQuery : public CSelFir {
public:
    BoundFirmwareQuery(platform::odbc::OdbcConnection* database, float version, DWORD deviceType,
                       LONG countryId)
        : CSelFir(database), m_wantedVersion(OneDecimal(version)),
          m_wantedType(static_cast<LONG>(deviceType)), m_wantedCountry(countryId) {
        m_strFilter = kBoundFirmwareFilter;
        // Must equal the number of markers in the filter and of rows in BoundParameters().
        m_nParams = 3;
    }

protected:
    [[nodiscard]] std::vector<BoundField> BoundParameters() override {
        return {
            {"", FieldKind::Single, 0, Direction::In, TextType::Varchar, &m_wantedVersion},
            {"", FieldKind::Long, 0, Direction::In, TextType::Varchar, &m_wantedType},
            {"", FieldKind::Long, 0, Direction::In, TextType::Varchar, &m_wantedCountry},
        };
    }

private:
    // The three values are bound by address, so they are members and live as long as the query.
    float m_wantedVersion;
    LONG m_wantedType;
    LONG m_wantedCountry;
};

FirmwareRow RowOf(const CSelFir& query) {
    return {query.m_ID_Rec,  query.m_ID_Country, static_cast<DWORD>(query.m_DeviceType),
            query.m_Version, query.m_Data,       query.m_Message};
}

} // namespace

std::vector<FirmwareRow> SelectFirmwareRows(platform::odbc::OdbcConnection& database, float version,
                                            DWORD deviceType, LONG countryId) {
    BoundFirmwareQuery query(&database, version, deviceType, countryId);
    query.Open(ServerRecordset::AFX_DB_USE_DEFAULT_TYPE, nullptr, ServerRecordset::kQueryOptions);
    std::vector<FirmwareRow> rows;
    for (; !query.IsEOF(); query.MoveNext()) {
        // The recordset's members hold just the present row, so it is copied before MoveNext()
        // replaces them.
        rows.push_back(RowOf(query));
    }
    return rows;
}
