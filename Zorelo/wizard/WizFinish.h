#pragma once
// The registration wizard's last page: links to the maker's offers, and
// Finish, which stores the record.

#include "common/ui/CLabelCtrl.h"
#include "platform/ui/CPropertyPage.h"
#include "resource_ids/RegistrationIds.h"

class CWizFinish : public CPropertyPage {
public:
    static constexpr UINT IDD = saplow::ids::IDD_REG_FINISH;

    CWizFinish();
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWizFinish"; }
    BOOL OnCommand(UINT id) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

private:
    void OnDirectDebit();
    void OnSubsInfo();

    CLabelCtrl m_directDebit;
    CLabelCtrl m_subscriptions;
};
