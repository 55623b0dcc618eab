/*
 * Fits the shared export dialog to route points: it pairs six check boxes with six flags and hands
 * the document's points to the file writer.
 */
#include "LODRUN/windows/CExportPointsDlg.h"

#include "LODRUN/document/CLodrunDoc.h"
#include "resource_ids/JourneyIds.h"

namespace {

using namespace saplow::ids;

// In the order of PCE.
constexpr int kPointCheckBoxes[kPointColumnCount] = {IDC_EXPORT_POINT_DISTANCE,  IDC_EXPORT_POINT_CUMULATIVE,
                                                     IDC_EXPORT_POINT_TIME,      IDC_EXPORT_POINT_LATITUDE,
                                                     IDC_EXPORT_POINT_LONGITUDE, IDC_EXPORT_SPEED};

} // namespace

CExportPointsDlg::CExportPointsDlg(const CLodrunDoc& document, const JourneySettings& settings,
                                   CTranslationsManager* translations, QWidget* parent)
    : CExportDlg(IDD, IDC_EXPORT_POINTS_FILE, kPointCheckBoxes, settings, translations, parent),
      m_document(document) {
    // Without this the flags would be indeterminate, as the array has no initializer; a new dialog
    // starts with every column on.
    m_columns.fill(1);
}

// The flags and the check box ids are matched by position alone, so a new column needs the same
// place in both.
ExportResult CExportPointsDlg::WriteColumns(const ExportFormat& format) {
    return WritePointsFile(m_fileName, m_document.m_points, m_columns, format);
}
