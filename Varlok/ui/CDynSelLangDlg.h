#pragma once
// The language chooser: lists every loaded language under its own name and
// makes the one chosen current.

#include "Varlok/CTranslationsManager.h"
#include "platform/ui/CDialog.h"

#include <QListWidget>
#include <QPushButton>

#include <string>

class CDynSelLangDlg : public CDialog {
public:
    static constexpr UINT IDD = 4005;
    static constexpr int kLanguageList = 7011;
    static constexpr int kPrompt = 4000;

    // True when the user chose a language with OK and it became current.
    static bool DynamicLanguageSelect(const char* caption, CTranslationsManager* translations);

    [[nodiscard]] eLang GetSelLang() const { return m_langSel; }

private:
    CDynSelLangDlg(const char* caption, CTranslationsManager* translations, QWidget* parent);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id) override;

    // Lists the language under its own name; false when it has none.
    bool Add(eLang language);
    void DecodeLB();
    void AddBitmapToButton(QPushButton* button, UINT bitmapId);
    void OnOk();
    void OnDblclkLangs();

    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QListWidget* m_lbLangs = nullptr;
    eLang m_langSel = eLangEnglish;
    CTranslationsManager* m_pTranslations; // not owned
    std::string m_strCaption;
};
