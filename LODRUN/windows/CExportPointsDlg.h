#pragma once
// Export points: the points the document loaded last, in the columns chosen;
// the flags in the order of the settings value PCE.

#include "LODRUN/windows/CExportDlg.h"
#include "resource_ids/JourneyIds.h"

#include <array>

class CLodrunDoc;

class CExportPointsDlg : public CExportDlg {
public:
    static constexpr UINT IDD = saplow::ids::IDD_EXPORT_POINTS;

    CExportPointsDlg(const CLodrunDoc& document, const JourneySettings& settings,
                     CTranslationsManager* translations, QWidget* parent = nullptr);

    std::array<DWORD, kPointColumnCount> m_columns;

private:
    [[nodiscard]] std::span<DWORD> Columns() override { return m_columns; }
    [[nodiscard]] ExportResult WriteColumns(const ExportFormat& format) override;

    const CLodrunDoc& m_document;
};
