#pragma once
// Select serial number: the device whose journeys are shown, from the devices
// of "Data.mdb". With one device it chooses by itself; when the devices
// cannot be read it says why and ends as cancelled.

#include "platform/ui/CDialog.h"
#include "resource_ids/JourneyIds.h"

#include <string>
#include <vector>

class JourneyContext;

class CSelectSerialDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_SELECT_SERIAL;

    explicit CSelectSerialDlg(JourneyContext& program, QWidget* parent = nullptr);

    // IDOK at once, without showing, when the database knows one device;
    // -1, the error told, when the devices cannot be read.
    INT_PTR DoModal() override;

    std::string m_strSerial;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    JourneyContext& m_program;
    std::vector<std::string> m_serials;
};
