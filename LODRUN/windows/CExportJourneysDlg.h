#pragma once
// Export current journeys: the journeys of the document, in the columns
// chosen; the flags in the order of the settings value JCE.

#include "LODRUN/windows/CExportDlg.h"
#include "resource_ids/JourneyIds.h"

#include <array>

class CLodrunDoc;

class CExportJourneysDlg : public CExportDlg {
public:
    static constexpr UINT IDD = saplow::ids::IDD_EXPORT_JOURNEYS;

    CExportJourneysDlg(const CLodrunDoc& document, const JourneySettings& settings,
                       CTranslationsManager* translations, QWidget* parent = nullptr);

    std::array<DWORD, kJourneyColumnCount> m_columns;

private:
    [[nodiscard]] std::span<DWORD> Columns() override { return m_columns; }
    [[nodiscard]] ExportResult WriteColumns(const ExportFormat& format) override;

    const CLodrunDoc& m_document;
};
