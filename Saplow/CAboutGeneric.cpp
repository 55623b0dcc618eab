/*
 * Fills a general About box with the name and version its caller passes, the maker's texts and,
 * given a translations manager, a translated origin line. The constructor only keeps the values;
 * the labels are written in OnInitDialog, so the manager must still exist then.
 */
#include "Saplow/CAboutGeneric.h"

#include "Saplow/MakerTexts.h"
#include "Varlok/CTranslationsManager.h"
#include "resource_ids/SharedIds.h"

namespace {

using namespace saplow::ids;

struct MakerLine {
    int label;
    std::string_view text;
};
constexpr MakerLine kMakerLines[] = {
    {IDC_GENERIC_NOTICE, saplow::kMakerNotice},
    {IDC_GENERIC_WEB_ADDRESS, saplow::kMakerWebAddress},
    {IDC_GENERIC_COMPANY, saplow::kMakerCompany},
    {IDC_GENERIC_MAIL_ADDRESS, saplow::kMakerMailAddress},
};

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string textOrEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

CAboutGeneric::CAboutGeneric(const char* applicationName, const char* version,
                             CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent), m_strApplicationName(textOrEmpty(applicationName)),
      m_strVersion(textOrEmpty(version)), m_pTranslations(translations) {}

CAboutGeneric::~CAboutGeneric() = default;

BOOL CAboutGeneric::OnInitDialog() {
    // The base comes first, before any label is written.
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_GENERIC_APPLICATION_NAME, m_strApplicationName);
    SetDlgItemText(IDC_GENERIC_VERSION, m_strVersion);
    for (const MakerLine& line : kMakerLines)
        SetDlgItemText(line.label, std::string(line.text));
    // Without a manager the origin label keeps the English text of its template.
    if (m_pTranslations) {
        std::string designed;
        m_pTranslations->GetTranslation(IDS_ABOUT_ORIGIN, designed, eLangCurrent, false, false);
        SetDlgItemText(IDC_GENERIC_ORIGIN, designed);
    }
    return TRUE;
}
