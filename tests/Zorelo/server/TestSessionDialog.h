/*
 * Answers the server session's questions from members that a test sets, and records what the
 * session asks to show or start. The flags, the serial number and the wizard count are atomic and
 * the boxes sit behind m_mutex, so both threads may use them during a session. The port, serial
 * text, details and location have no such protection and must be set before the thread starts.
 */
#pragma once
// The main dialog as the server session sees it, set up by the test.

#include "Zorelo/server/ServerSessionDialog.h"
#include "common/SharedMemory.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace session_testing {

class TestSessionDialog : public ServerSessionDialog {
public:
    TestSessionDialog() : m_memory("SyncMemory", 8120) {}

    [[nodiscard]] std::string ServerAddress() const override { return "127.0.0.1"; }
    [[nodiscard]] DWORD ServerPort() const override { return port; }
    [[nodiscard]] DWORD SerialNumber() const override { return serialNumber; }
    [[nodiscard]] std::string SerialNumberText() const override { return serialText; }
    [[nodiscard]] DevDetails Details() const override { return details; }
    BOOL GetLocationBytes(DWORD& first, DWORD& second) override;
    [[nodiscard]] bool IsRegistrationPending() const override { return registrationPending; }
    void ClearRegistrationPending() override { registrationPending = false; }
    void StartRegistrationWizard() override;
    [[nodiscard]] CSharedMemory& SyncMemory() override { return m_memory; }
    [[nodiscard]] bool IsWindowEnabled() const override { return windowEnabled; }
    void ShowErrorBox(const std::string& text, const std::string& caption) override;

    // Returns a copy, so the test can go through it while the session adds more.
    [[nodiscard]] std::vector<std::string> boxes() const;

    DWORD port = 0;
    std::atomic<DWORD> serialNumber{dwSerialValueInitKTS};
    std::string serialText;
    DevDetails details;
    // Values the shell would give; none: the device type is one it does not know.
    std::optional<std::pair<DWORD, DWORD>> location{{2, 44}};
    std::atomic<bool> registrationPending{false};
    std::atomic<bool> windowEnabled{true};
    std::atomic<int> wizardStarts{0};

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_boxes;
    // SyncMemory gives out a reference to this, so the dialog must outlive the session's use of
    // it.
    CSharedMemory m_memory;
};

} // namespace session_testing
