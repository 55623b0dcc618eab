#include "database/FirmwareSelection.h"

#include "database/DeviceQueries.h"

using platform::odbc::BoundField;
using platform::odbc::Direction;
using platform::odbc::FieldKind;
using platform::odbc::TextType;

namespace {

constexpr char kBoundFirmwareFilter[] = "(ABS(Version - ?) < 0.01) AND (DeviceType = ?) AND (ID_Country = ?)";

class BoundFirmwareQuery : public CSelFir {
public:
    BoundFirmwareQuery(platform::odbc::OdbcConnection* database, float version, DWORD deviceType,
                       LONG countryId)
        : CSelFir(database), m_wantedVersion(version), m_wantedType(static_cast<LONG>(deviceType)),
          m_wantedCountry(countryId) {
        m_strFilter = kBoundFirmwareFilter;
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
        rows.push_back(RowOf(query));
    }
    return rows;
}
