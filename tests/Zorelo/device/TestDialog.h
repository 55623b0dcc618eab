#pragma once
// The sync program's main dialog as the device threads see it: a window on
// a thread of its own that records every message posted to it, publishes
// the settings it is sent in "SyncMemory" as the shell does, and an exit
// that ends BackgroundThread and then its own loop.

#include "Zorelo/device/DeviceThreadsDialog.h"
#include "platform/messages/Message.h"
#include "tests/Zorelo/device/PortCatalogFixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace device_testing {

struct PostedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::optional<std::vector<BYTE>> payload;
};

class TestDialog final : public DeviceThreadsDialog {
public:
    TestDialog();
    ~TestDialog() override;
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    [[nodiscard]] HWND window() const { return m_window; }
    [[nodiscard]] FakePorts& ports() { return m_ports; }
    void setBackgroundThreadId(DWORD id) { m_backgroundThreadId = id; }

    DevDetails& DeviceDetailsRecord() override { return m_details; }
    TorvaIISettings& DeviceSettingsRecord() override { return m_settings; }
    platform::udev::PortCatalog& PortCatalog() override { return m_ports.catalog(); }
    BOOL ReadRegUserDetails(TorvaIISettings& settings) override;
    BOOL WriteRegUserDetails(const TorvaIISettings& settings) override;
    void ShowMessageBox(const std::string& text) override;
    [[nodiscard]] DWORD BackgroundThreadId() const override { return m_backgroundThreadId; }
    void SetThreadEndEvent() override;
    void OnMenuExit() override;
    void SetServiceStopEvent() override;

    // What the shell's device-change handler does for an arrival or a removal.
    void deviceChange(DWORD event);

    [[nodiscard]] std::vector<PostedMessage> posts() const;
    // The codes posted so far, in order.
    [[nodiscard]] std::vector<UINT> postedCodes() const;
    // Waits for the occurrence-th post of the code.
    [[nodiscard]] std::optional<PostedMessage> waitForPost(UINT message, int occurrence = 1,
                                                           std::chrono::milliseconds timeout = kPatience);
    [[nodiscard]] bool waitForThreadEnd(std::chrono::milliseconds timeout = kPatience);
    [[nodiscard]] bool waitForWindowLoopEnd(std::chrono::milliseconds timeout = kPatience);

    [[nodiscard]] std::vector<std::string> messageBoxes() const;
    [[nodiscard]] std::vector<TorvaIISettings> ownerDetailsWritten() const;
    [[nodiscard]] int ownerDetailsReads() const;
    [[nodiscard]] bool serviceStopSet() const;

    static constexpr std::chrono::milliseconds kPatience{20000};

private:
    void runWindow();
    void record(platform::Message& message);

    FakePorts m_ports;
    DevDetails m_details;
    TorvaIISettings m_settings;
    DWORD m_backgroundThreadId = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    HWND m_window = nullptr;
    bool m_windowLoopEnded = false;
    bool m_threadEnded = false;
    bool m_serviceStop = false;
    int m_ownerDetailsReads = 0;
    std::vector<PostedMessage> m_posts;
    std::vector<std::string> m_messageBoxes;
    std::vector<TorvaIISettings> m_ownerDetailsWritten;
    std::thread m_thread;
};

} // namespace device_testing
