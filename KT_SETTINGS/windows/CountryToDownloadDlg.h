#pragma once
// Adds a country to what a unit downloads, or edits whether it downloads its maps.

#include "KT_SETTINGS/windows/DownloadChoiceDlg.h"

class CCountryToDownloadDlg : public CDownloadChoiceDlg {
public:
    explicit CCountryToDownloadDlg(platform::odbc::OdbcConnection& database);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CCountryToDownloadDlg"; }

protected:
    [[nodiscard]] std::optional<LONG> StoredCheck() override;
    [[nodiscard]] quorlan::CodeNames OpenChoices() override;
};
