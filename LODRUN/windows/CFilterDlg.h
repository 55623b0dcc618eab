#pragma once
// Filter: the journey types shown and an optional lower and upper bound of
// date and time. Each bound's pickers are usable only while its check box is
// ticked.

#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

#include <ctime>

class CFilterDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_FILTER;

    explicit CFilterDlg(QWidget* parent = nullptr);

    int m_bBusiness = 0;
    int m_bCommute = 0;
    int m_bPersonal = 0;
    int m_bUncategorized = 0;
    int m_bFrom = 0;
    int m_bTo = 0;
    // Each bound's day at midnight and its time of day.
    std::time_t m_fromDate = 0;
    int m_fromTime = 0;
    std::time_t m_toDate = 0;
    int m_toTime = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id) override;

private:
    void OnBoundClicked();
    void EnablePickers();
};
