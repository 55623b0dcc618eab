#pragma once
// A small modeless progress window for a transfer that runs on the caller's
// thread: it keeps its owner disabled while it is shown, and the caller
// updates it, pumps the thread's messages and polls for Cancel.

#include "platform/ui/CDialog.h"
#include "resource_ids/SyncIds.h"

#include <QPointer>
#include <QProgressBar>

#include <string>

class CDownloadProgressDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_DOWNLOAD_PROGRESS;

    CDownloadProgressDlg();
    ~CDownloadProgressDlg() override;

    BOOL Create(QWidget* parent);
    BOOL DestroyWindow() override;

    // The position that counts as 100 %; 0 stops position updates.
    void SetUpper(int upper);
    void SetPos(int position);
    // Pumps the thread's messages first.
    void SetPos(int position, BOOL pumpMessages);
    void SetStatus(const std::string& text);
    // The caption names the file: the part of the path after its last '/' or, without one, its last '\'.
    void SetFileName(const std::string& path);
    // Whether the user pressed Cancel since the last call.
    BOOL CheckCancel();
    void PumpMessages();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableOwner();

    QProgressBar* m_progress = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    BOOL m_bCancel = FALSE;
    BOOL m_bOwnerDisabled = FALSE;
    QPointer<QWidget> m_owner;
};
