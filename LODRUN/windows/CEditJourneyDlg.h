#pragma once
// Edit: both addresses and the note of one journey, stored at once in
// "Data.mdb" by OK; the dialog stays open when that fails.

#include "LODRUN/document/JourneyRecords.h"
#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

#include <string>

class JourneyContext;

class CEditJourneyDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_EDIT_JOURNEY;

    explicit CEditJourneyDlg(JourneyContext& program, QWidget* parent = nullptr);

    // Set by the caller before the dialog runs; after OK it holds what was stored.
    JourneyRecord m_journey;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    JourneyContext& m_program;
    std::string m_dateTimeFormat;
    std::string m_strStartAddress;
    std::string m_strEndAddress;
    std::string m_strStartDate;
    std::string m_strEndDate;
    std::string m_strNote; // line breaks as the edit control has them
};
