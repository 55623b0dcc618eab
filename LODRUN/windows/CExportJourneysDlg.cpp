/*
 * Gives the shared export dialog its journey half: the check boxes in column order, the flags
 * behind them, and the call that writes the document's journeys to the chosen file.
 */
#include "LODRUN/windows/CExportJourneysDlg.h"

#include "LODRUN/document/CLodrunDoc.h"
#include "resource_ids/JourneyIds.h"

namespace {

using namespace saplow::ids;

// In the order of JCE.
constexpr int kJourneyCheckBoxes[kJourneyColumnCount] = {
    IDC_EXPORT_DISTANCE,      IDC_EXPORT_DRIVING_TIME,  IDC_EXPORT_END_ADDRESS,    IDC_EXPORT_END_TIME,
    IDC_EXPORT_END_LATITUDE,  IDC_EXPORT_END_LONGITUDE, IDC_EXPORT_END_MILEAGE,    IDC_EXPORT_SPEED,
    IDC_EXPORT_START_ADDRESS, IDC_EXPORT_START_TIME,    IDC_EXPORT_START_LATITUDE, IDC_EXPORT_START_LONGITUDE,
    IDC_EXPORT_START_MILEAGE, IDC_EXPORT_NOTE};

} // namespace

CExportJourneysDlg::CExportJourneysDlg(const CLodrunDoc& document, const JourneySettings& settings,
                                       CTranslationsManager* translations, QWidget* parent)
    : CExportDlg(IDD, IDC_EXPORT_JOURNEYS_FILE, kJourneyCheckBoxes, settings, translations, parent),
      m_document(document) {
    // The array has no initializer, so this is what gives the flags a defined value; a new dialog
    // starts with every column on.
    m_columns.fill(1);
}

ExportResult CExportJourneysDlg::WriteColumns(const ExportFormat& format) {
    return WriteJourneysFile(m_fileName, m_document.m_journeys, m_columns, format);
}
