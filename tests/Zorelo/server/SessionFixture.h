#pragma once
// What the server session's tests share: the running program as the session
// sees it (log, configuration, translations, main window), a main dialog the
// test sets up, and private folders for the registry and the named objects.

#include "Varlok/CTranslationsManager.h"
#include "platform/messages/Message.h"
#include "platform/messages/WindowHandles.h"
#include "platform/threads/WorkerThread.h"
#include "tests/Zorelo/server/TestSessionDialog.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace session_testing {

using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

[[nodiscard]] inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class SessionFixture : public testing::Test {
protected:
    SessionFixture();
    ~SessionFixture() override;

    // The next message posted to the main window with the code, within the time-out.
    [[nodiscard]] std::optional<platform::Message> windowMessage(UINT code,
                                                                 std::chrono::milliseconds timeout = 5s);
    // What was logged since the last call.
    [[nodiscard]] std::string takeLog();

    // InternetThread with the dialog, connected to the test's server peer.
    void startSession();
    // InternetThread with the dialog, pointed at a port where nobody listens.
    void startSessionToNobody();
    // The thread's exit code once it ended.
    DWORD finishSession();
    // Sends the bytes as the server; what came back, up to count bytes within the time-out.
    Bytes exchange(std::string_view bytes, std::size_t count, std::chrono::milliseconds timeout = 3s);
    [[nodiscard]] Bytes receive(std::size_t count, std::chrono::milliseconds timeout = 3s) const;
    // The result the main window was told, if it was told one.
    [[nodiscard]] std::optional<LONG> reportedResult(std::chrono::milliseconds timeout = 5s);

    testing_support::TempFolder folder;
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication program;
    std::unique_ptr<CTranslationsManager> translations;
    std::unique_ptr<platform::WindowRegistration> mainWindow;
    std::unique_ptr<TestSessionDialog> dialog;
    std::unique_ptr<testing_support::LoopbackPeer> server;
    std::unique_ptr<platform::WorkerThread> session;

private:
    int m_previousLevel;
    std::size_t m_logRead = 0;
};

// Texts of the session's boxes in the test's string table.
inline constexpr const char* kNotAnsweringText = "The server is not answering.";
inline constexpr const char* kConnectFailedCaption = "No connection";

} // namespace session_testing
