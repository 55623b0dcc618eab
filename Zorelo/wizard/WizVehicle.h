#pragma once
// The registration wizard's vehicle page. The sheet builds it but never
// shows it: its answers would fill the record's vehicle bytes.

#include "platform/ui/CPropertyPage.h"
#include "resource_ids/RegistrationIds.h"

class CWizVehicle : public CPropertyPage {
public:
    static constexpr UINT IDD = saplow::ids::IDD_REG_VEHICLE;

    CWizVehicle();
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWizVehicle"; }

    int m_driveForJob = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

private:
    void StoreAnswers();
};
