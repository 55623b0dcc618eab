/*
 * Exports the document's journeys to a file: the base dialog gets the control ids, and
 * WriteColumns passes the chosen columns to WriteJourneysFile. The document is held by reference
 * and must outlive the dialog.
 */
#include "LODRUN/CExportJourneysDlg.h"

#include "LODRUN/CLodrunDoc.h"

namespace {

constexpr int kFileNameEdit = 860;
// In the order of JCE.
constexpr int kCheckBoxes[kJourneyColumnCount] = {856, 849, 859, 848, 854, 855, 851,
                                                  844, 858, 847, 852, 853, 850, 857};

} // namespace

CExportJourneysDlg::CExportJourneysDlg(const CLodrunDoc& document, const JourneySettings& settings,
                                       CTranslationsManager* translations, QWidget* parent)
    : CExportDlg(IDD, kFileNameEdit, kCheckBoxes, settings, translations, parent), m_document(document) {
    // Every column starts out selected.
    m_columns.fill(1);
}

ExportResult CExportJourneysDlg::WriteColumns(const ExportFormat& format) {
    return WriteJourneysFile(m_fileName, m_document.m_journeys, m_columns, format);
}
