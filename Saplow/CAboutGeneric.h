#pragma once
// The suite's common About box: the program's name and version, the maker's
// texts and a translated line, on template 276.

#include "platform/ui/CDialog.h"
#include "resource_ids/SharedIds.h"

#include <string>

class CTranslationsManager;

class CAboutGeneric : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_ABOUT_GENERIC;

    CAboutGeneric(const char* applicationName, const char* version, CTranslationsManager* translations,
                  QWidget* parent = nullptr);
    ~CAboutGeneric() override;

protected:
    BOOL OnInitDialog() override;

private:
    std::string m_strApplicationName;
    std::string m_strVersion;
    CTranslationsManager* m_pTranslations; // not owned
};
