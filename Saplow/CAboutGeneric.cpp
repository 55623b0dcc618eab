#include "Saplow/CAboutGeneric.h"

#include "Saplow/MakerTexts.h"
#include "Varlok/CTranslationsManager.h"

namespace {

constexpr int kApplicationNameLabel = 13006;
constexpr int kDesignedLabel = 13007;
constexpr int kMailLabel = 13008;
constexpr int kCompanyLabel = 13009;
constexpr int kWebLabel = 13010;
constexpr int kNoticeLabel = 13011;
constexpr int kVersionLabel = 13013;
constexpr DWORD kDesignedText = 33690;

struct MakerLine {
    int label;
    std::string_view text;
};
constexpr MakerLine kMakerLines[] = {
    {kNoticeLabel, saplow::kMakerNotice},
    {kWebLabel, saplow::kMakerWebAddress},
    {kCompanyLabel, saplow::kMakerCompany},
    {kMailLabel, saplow::kMakerMailAddress},
};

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
    CDialog::OnInitDialog();
    SetDlgItemText(kApplicationNameLabel, m_strApplicationName);
    SetDlgItemText(kVersionLabel, m_strVersion);
    for (const MakerLine& line : kMakerLines)
        SetDlgItemText(line.label, std::string(line.text));
    if (m_pTranslations) {
        std::string designed;
        m_pTranslations->GetTranslation(kDesignedText, designed, eLangCurrent, false, false);
        SetDlgItemText(kDesignedLabel, designed);
    }
    return TRUE;
}
