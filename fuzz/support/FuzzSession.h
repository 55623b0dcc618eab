#pragma once
// One server session as the pass-through and the command dialogue see it:
// a main dialog that records nothing (a fuzz run makes millions of calls),
// the translations of the session's boxes, and the session record itself.

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/server/ServerSession.h"
#include "Zorelo/server/ServerSessionDialog.h"
#include "common/SharedMemory.h"

#include <memory>

namespace fuzzing {

class QuietSessionDialog final : public ServerSessionDialog {
public:
    QuietSessionDialog() : m_memory("SyncMemory", 8120) {}

    [[nodiscard]] std::string ServerAddress() const override { return "127.0.0.1"; }
    [[nodiscard]] DWORD ServerPort() const override { return 0; }
    [[nodiscard]] DWORD SerialNumber() const override { return serialNumber; }
    [[nodiscard]] std::string SerialNumberText() const override { return "C001 00042"; }
    [[nodiscard]] DevDetails Details() const override { return {}; }
    BOOL GetLocationBytes(DWORD& first, DWORD& second) override {
        first = 2;
        second = 44;
        return TRUE;
    }
    [[nodiscard]] bool IsRegistrationPending() const override { return false; }
    void ClearRegistrationPending() override {}
    void StartRegistrationWizard() override {}
    [[nodiscard]] CSharedMemory& SyncMemory() override { return m_memory; }
    [[nodiscard]] bool IsWindowEnabled() const override { return true; }
    void ShowErrorBox(const std::string&, const std::string&) override {}

    DWORD serialNumber = 42;

private:
    CSharedMemory m_memory;
};

class FuzzSession {
public:
    // The session as a fresh one starts: no result, no socket; firmware
    // batches go in pieces of ufbSize bytes (0: whole).
    static ServerSession& fresh(DWORD ufbSize = 0);

private:
    FuzzSession();

    std::unique_ptr<CTranslationsManager> m_translations;
    QuietSessionDialog m_dialog;
    std::unique_ptr<ServerSession> m_session;
};

} // namespace fuzzing
