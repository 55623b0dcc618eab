/*
 * Lets the user pick a language in a modal dialog and makes it the current one.
 * DynamicLanguageSelect runs the dialog, and OnInitDialog fills the list with languages that have
 * the needed texts, each entry carrying its eLang value. OK and a double click both go through
 * DecodeLB, which stores the selection in m_langSel before the dialog closes. Only after an OK is
 * that value handed to the translations manager.
 */
#include "Varlok/ui/CDynSelLangDlg.h"

#include "Varlok/ui/VarlokResources.h"
#include "platform/ui/StringViewText.h"

#include <algorithm>

namespace {

constexpr DWORD kPromptText = 36012;
constexpr DWORD kLanguageName = 36013;
constexpr UINT kOkImage = 4002;
constexpr UINT kCancelImage = 4003;
// Pixels taken off the shorter side of a button to get the size of its image.
constexpr int kImageBorder = 4;
constexpr const char* kCaller = "CDynSelLangDlg::DynamicLanguageSelect";

// Norwegian is never offered.
bool isOffered(eLang language) {
    return language != eLangNorwegian;
}

} // namespace

// True only if the user confirmed and the manager accepted the language. A missing manager, a
// dialog that did not open and a cancel all give false.
bool CDynSelLangDlg::DynamicLanguageSelect(const char* caption, CTranslationsManager* translations) {
    if (!translations)
        return false;
    CDynSelLangDlg dialog(caption, translations, nullptr);
    const INT_PTR result = dialog.DoModal();
    if (result == -1) {
        platform::ui::messageBox("no CDynSelLangDlg");
        return false;
    }
    return result == IDOK && translations->SetCurrentLanguage(kCaller, dialog.GetSelLang());
}

// A null caption becomes an empty one, since a std::string must not be built from a null pointer.
// The manager is only borrowed and has to outlive the dialog.
CDynSelLangDlg::CDynSelLangDlg(const char* caption, CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent, &VarlokResources()), m_pTranslations(translations),
      m_strCaption(caption ? caption : "") {}

BOOL CDynSelLangDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_btnOK = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    // Must be fetched before the loop below, because Add puts its entries into this list.
    m_lbLangs = GetDlgItemAs<QListWidget>(kLanguageList);
    AddBitmapToButton(m_btnOK, kOkImage);
    AddBitmapToButton(m_btnCancel, kCancelImage);
    if (m_lbLangs)
        connect(m_lbLangs, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkLangs(); });

    std::string prompts;
    for (int index = 0; index < CTranslationsManager::kLanguageCount; ++index) {
        const auto language = static_cast<eLang>(index);
        std::string prompt;
        // A language without a prompt of its own is skipped, so list rows and eLang values can
        // drift apart.
        if (!isOffered(language) ||
            !m_pTranslations->GetTranslation(kPromptText, prompt, language, false, false))
            continue;
        if (!prompts.empty())
            prompts += "\n\r";
        if (!Add(language))
            break;
        prompts += prompt;
    }
    SetDlgItemText(kPrompt, prompts);
    UpdateData(FALSE);
    return TRUE;
}

bool CDynSelLangDlg::Add(eLang language) {
    std::string name;
    if (!m_lbLangs || !m_pTranslations->GetTranslation(kLanguageName, name, language, false, false))
        return false;
    auto* entry = new QListWidgetItem(platform::ui::textOf(name), m_lbLangs);
    // The value travels with the entry, so DecodeLB does not depend on the row number. The list
    // widget owns the entry through its constructor.
    entry->setData(Qt::UserRole, static_cast<int>(language));
    return true;
}

// With nothing selected, m_langSel keeps its value.
void CDynSelLangDlg::DecodeLB() {
    const QList<QListWidgetItem*> selected =
        m_lbLangs ? m_lbLangs->selectedItems() : QList<QListWidgetItem*>();
    if (!selected.isEmpty())
        m_langSel = static_cast<eLang>(selected.front()->data(Qt::UserRole).toInt());
}

void CDynSelLangDlg::AddBitmapToButton(QPushButton* button, UINT bitmapId) {
    if (!button)
        return;
    // An 80 by 24 button gets an image of at most 20 by 20. If the image is missing or no room is
    // left, the button stays as it is.
    const int side = std::min(button->width(), button->height()) - kImageBorder;
    const QImage image = Resources().findBitmap(bitmapId);
    if (image.isNull() || side <= 0)
        return;
    button->setIcon(
        QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    button->setIconSize(QSize(side, side));
}

// OK is caught here so that the selection is read before the base class closes the dialog; other
// commands pass through.
BOOL CDynSelLangDlg::OnCommand(UINT id) {
    if (id != IDOK)
        return CDialog::OnCommand(id);
    OnOk();
    return TRUE;
}

void CDynSelLangDlg::OnOk() {
    DecodeLB();
    CDialog::OnOK();
}

// Calls OnOK rather than OnOk, so it has to read the selection itself first.
void CDynSelLangDlg::OnDblclkLangs() {
    DecodeLB();
    OnOK();
}

void CDynSelLangDlg::OnCancel() {
    CDialog::OnCancel();
}
