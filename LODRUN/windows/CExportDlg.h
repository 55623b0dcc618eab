#pragma once
// What the two export dialogs share: a check box per column, a file name
// with a browse button, and "Export", which writes the file and closes the
// dialog only when the file was written.

#include "LODRUN/document/JourneyExport.h"
#include "platform/ui/CDialog.h"

#include <span>
#include <string>

class CTranslationsManager;

class CExportDlg : public CDialog {
public:
    std::string m_fileName;

protected:
    CExportDlg(UINT templateId, int fileNameControl, std::span<const int> checkBoxes,
               const JourneySettings& settings, CTranslationsManager* translations, QWidget* parent);

    // The column flags, in the order of the check boxes.
    [[nodiscard]] virtual std::span<DWORD> Columns() = 0;
    [[nodiscard]] virtual ExportResult WriteColumns(const ExportFormat& format) = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id) override;
    void OnOK() override;

private:
    void OnBrowse();
    [[nodiscard]] bool WriteFile();
    [[nodiscard]] std::string Translation(DWORD id) const;
    void Warn(DWORD textId) const;

    int m_fileNameControl;
    std::span<const int> m_checkBoxes;
    const JourneySettings& m_settings;
    CTranslationsManager* m_pTranslations;
};
