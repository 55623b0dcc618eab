#pragma once
// The small dialog that adds a download choice of a unit (a country or a
// location type picked from those it has not chosen yet) or edits the one
// check box of a choice it has, on the program's database connection.

#include "KT_SETTINGS/document/DownloadSelection.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/ui/CDialog.h"

#include <optional>
#include <string>

class CDownloadChoiceDlg : public CDialog {
public:
    enum DialogMode { Add = 0, Edit = 1 };

    // Set before the dialog runs and read after it.
    int m_nDialogMode = Add;
    DWORD m_dwSerialNumber = 0;
    LONG m_nCode = -1; // in for Edit, out for Add; -1 for none
    std::string m_strName;
    int m_nCheck = 0;
    int m_nSelected = -1;

protected:
    CDownloadChoiceDlg(UINT templateId, int nameStatic, platform::odbc::OdbcConnection& database);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The check box's value as the server holds it for the edited choice, if it does.
    [[nodiscard]] virtual std::optional<LONG> StoredCheck() = 0;
    // What the unit has not chosen yet. Throws DbError.
    [[nodiscard]] virtual quorlan::CodeNames OpenChoices() = 0;
    // The check box's value when a choice is added.
    [[nodiscard]] virtual int CheckWhenAdding() const { return m_nCheck; }

    platform::odbc::OdbcConnection& m_database;

private:
    void StartEdit();
    void StartAdd();

    int m_nameStatic;
};
