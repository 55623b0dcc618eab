/*
 * Exports the document's points to a file, with the base dialog given the control ids and
 * WriteColumns calling WritePointsFile. The document must outlive the dialog.
 */
#include "LODRUN/CExportPointsDlg.h"

#include "LODRUN/CLodrunDoc.h"

namespace {

constexpr int kFileNameEdit = 845;
// In the order of PCE.
constexpr int kCheckBoxes[kPointColumnCount] = {842, 843, 839, 840, 841, 844};

} // namespace

CExportPointsDlg::CExportPointsDlg(const CLodrunDoc& document, const JourneySettings& settings,
                                   CTranslationsManager* translations, QWidget* parent)
    : CExportDlg(IDD, kFileNameEdit, kCheckBoxes, settings, translations, parent), m_document(document) {
    // Every column starts out selected.
    m_columns.fill(1);
}

ExportResult CExportPointsDlg::WriteColumns(const ExportFormat& format) {
    return WritePointsFile(m_fileName, m_document.m_points, m_columns, format);
}
