#pragma once
// The settings decoder's country look-up, answered by the server database.

#include "platform/odbc/OdbcConnection.h"
#include "records/SettingsCodec.h"

class ServerCountryIds : public CountryIdSource {
public:
    explicit ServerCountryIds(platform::odbc::OdbcConnection& database) : m_database(database) {}
    // ID_Country of the Countries row whose Code is the country code.
    [[nodiscard]] std::optional<LONG> CountryIdOfCode(DWORD countryCode) override;

private:
    platform::odbc::OdbcConnection& m_database;
};
