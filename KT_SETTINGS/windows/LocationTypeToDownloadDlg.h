#pragma once
// Adds a location type to what a unit downloads, or edits whether it warns of it.

#include "KT_SETTINGS/windows/DownloadChoiceDlg.h"

class CLocationTypeToDownloadDlg : public CDownloadChoiceDlg {
public:
    explicit CLocationTypeToDownloadDlg(platform::odbc::OdbcConnection& database);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CLocationTypeToDownloadDlg"; }

protected:
    [[nodiscard]] std::optional<LONG> StoredCheck() override;
    [[nodiscard]] quorlan::CodeNames OpenChoices() override;
    // A type added warns unless the user says otherwise.
    [[nodiscard]] int CheckWhenAdding() const override { return 1; }
};
