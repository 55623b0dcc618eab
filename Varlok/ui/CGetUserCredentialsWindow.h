#pragma once
// The window of the credentials dialog: template 146 of the library's own
// resources, its controls exchanged through the credentials they ask for.

#include "Varlok/CGetUserCredentials.h"
#include "platform/ui/CDialog.h"

class CGetUserCredentialsWindow : public CDialog {
public:
    CGetUserCredentialsWindow(CGetUserCredentials& credentials, QWidget* parent = nullptr);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CGetUserCredentials"; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGetUserCredentials& m_credentials; // the caller's
};
