/*
 * Keeps one window thread and the threads under test in step through m_mutex and m_changed. The
 * window thread pumps messages, stores what WM_UPDATE_APP carries in the shared memory, then
 * records the message; the dialog calls made by other threads add their own counts, texts and
 * flags under the same lock. The waitFor methods sleep on m_changed until a post, the thread's end
 * or the loop's end satisfies them, or the timeout passes. The constructor returns once the window
 * exists, and the destructor ends the loop and joins its thread.
 */
#include "tests/Zorelo/device/TestDialog.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "common/SharedMemory.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/udev/SerialPortInfo.h"
#include "records/SettingsBlock.h"
#include "records/SyncMemoryValues.h"

#include <algorithm>

namespace device_testing {
namespace {

// Picks SetValue or AddValue by whether the name exists, so later settings messages go to the
// entry the first one added. A failed store is ignored.
void storeValue(CSharedMemory& memory, const char* name, std::span<const BYTE> bytes) {
    if (memory.ExistValue(name))
        (void)memory.SetValue(name, bytes.data(), static_cast<DWORD>(bytes.size()));
    else
        (void)memory.AddValue(name, static_cast<DWORD>(bytes.size()), bytes.data());
}

void storeDword(CSharedMemory& memory, const char* name, DWORD value) {
    storeValue(memory, name, {reinterpret_cast<const BYTE*>(&value), sizeof value});
}

} // namespace

TestDialog::TestDialog() {
    ResetSettingsRecord(m_settings);
    // Started in the body, when the members that runWindow uses have been constructed.
    m_thread = std::thread([this] { runWindow(); });
    std::unique_lock lock(m_mutex);
    // The predicate also covers a window thread that published its handle before this wait began,
    // whose notification would otherwise be missed.
    m_changed.wait(lock, [this] { return m_window != nullptr; });
}

TestDialog::~TestDialog() {
    // A zero wait just reads the flag under the lock: after OnMenuExit the loop may already have
    // ended, and then no further WM_QUIT is posted.
    if (!waitForWindowLoopEnd(std::chrono::milliseconds::zero()))
        (void)platform::PostMessage(m_window, WM_QUIT, 0, 0);
    // The loop uses this object's members until it returns, and destroying a joinable std::thread
    // would terminate the program.
    m_thread.join();
}

void TestDialog::runWindow() {
    const platform::WindowRegistration registration;
    // As the shell's dialog does at its start.
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    (void)memory.AddValue(kCommandDataValue, kCommandDataSize, nullptr);
    {
        // The handle is published last, so by the time the constructor returns the shared memory
        // has been set up as well.
        std::lock_guard lock(m_mutex);
        m_window = registration.handle();
    }
    m_changed.notify_all();
    platform::Message message;
    while (platform::GetMessage(message)) {
        if (message.message == WM_UPDATE_APP && message.payload) {
            const auto bytes = message.payload->bytes();
            const DWORD deviceType = static_cast<DWORD>(message.lParam);
            storeDword(memory, kSettingsValidValue, 1);
            storeDword(memory, "DEVICE", deviceType);
            // Type 5 payloads are stored as they came. For other types the fixed-size span needs
            // exactly kSettingsMessageSize bytes; a payload of another size changes only the two
            // DWORDs above.
            if (deviceType == 5)
                storeValue(memory, kOlderSettingsValue, bytes);
            else if (bytes.size() == kSettingsMessageSize)
                storeValue(memory, kSettingsValue,
                           MakeSettingsAnswer(
                               std::span<const BYTE, kSettingsMessageSize>(bytes.data(), bytes.size())));
        }
        // Recorded after the stores, so a test woken by waitForPost(WM_UPDATE_APP) can read the
        // shared memory at once.
        record(message);
    }
    std::lock_guard lock(m_mutex);
    m_windowLoopEnded = true;
    m_changed.notify_all();
}

// Copies the payload into a vector of its own, before taking the lock, so the record does not
// depend on the message's lifetime. A message without payload keeps nullopt, which differs from an
// empty payload.
void TestDialog::record(platform::Message& message) {
    PostedMessage posted{message.message, message.wParam, message.lParam, std::nullopt};
    if (message.payload) {
        const auto bytes = message.payload->bytes();
        posted.payload = std::vector<BYTE>(bytes.begin(), bytes.end());
    }
    std::lock_guard lock(m_mutex);
    m_posts.push_back(std::move(posted));
    m_changed.notify_all();
}

// Leaves the caller's settings untouched and reports success; just the number of reads is kept.
BOOL TestDialog::ReadRegUserDetails(TorvaIISettings&) {
    std::lock_guard lock(m_mutex);
    ++m_ownerDetailsReads;
    return TRUE;
}

BOOL TestDialog::WriteRegUserDetails(const TorvaIISettings& settings) {
    std::lock_guard lock(m_mutex);
    m_ownerDetailsWritten.push_back(settings);
    return TRUE;
}

void TestDialog::ShowMessageBox(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_messageBoxes.push_back(text);
}

void TestDialog::SetThreadEndEvent() {
    std::lock_guard lock(m_mutex);
    m_threadEnded = true;
    m_changed.notify_all();
}

void TestDialog::OnMenuExit() {
    {
        // Cleared before WM_END_THREAD goes out, so an earlier end cannot satisfy the wait below.
        // The scope releases the mutex, which waitForThreadEnd locks itself. WM_QUIT follows even
        // if the five seconds run out.
        std::lock_guard lock(m_mutex);
        m_threadEnded = false;
    }
    (void)platform::PostThreadMessage(m_backgroundThreadId, WM_END_THREAD, 0, 0);
    (void)waitForThreadEnd(std::chrono::milliseconds(5000));
    (void)platform::PostMessage(m_window, WM_QUIT, 0, 0);
}

void TestDialog::SetServiceStopEvent() {
    std::lock_guard lock(m_mutex);
    m_serviceStop = true;
}

// Any event other than an arrival is treated as a removal. Count and type change before the two
// posts, so the thread that handles them finds the new state.
void TestDialog::deviceChange(DWORD event) {
    if (event == platform::udev::DBT_DEVICEARRIVAL) {
        CountDeviceArrival();
    } else {
        CountDeviceRemoval();
        setUSBType("TestDialog: setting g_dwType to USB_TYPE_NONE") = USB_TYPE_NONE;
    }
    (void)platform::PostThreadMessage(m_backgroundThreadId, WM_USBDUMP, event, 0);
    (void)platform::PostThreadMessage(m_backgroundThreadId, WM_USBDEVICECHANGE, event,
                                      USB_TYPE_SERIALCONVERTER);
}

std::vector<PostedMessage> TestDialog::posts() const {
    std::lock_guard lock(m_mutex);
    return m_posts;
}

std::vector<UINT> TestDialog::postedCodes() const {
    std::lock_guard lock(m_mutex);
    std::vector<UINT> codes;
    for (const PostedMessage& posted : m_posts)
        codes.push_back(posted.message);
    return codes;
}

// Looks through the posts recorded so far as well as new ones, so a post that came before the call
// counts too. The occurrence starts at 1; on timeout the result is nullopt.
std::optional<PostedMessage> TestDialog::waitForPost(UINT message, int occurrence,
                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    std::optional<PostedMessage> found;
    m_changed.wait_for(lock, timeout, [&] {
        // Each wake counts again from the first post. With codes A, B, A and occurrence 2 for A,
        // seen goes 1, 1, 2 and the third post is returned.
        int seen = 0;
        for (const PostedMessage& posted : m_posts)
            if (posted.message == message && ++seen == occurrence) {
                found = posted;
                return true;
            }
        return false;
    });
    return found;
}

bool TestDialog::waitForThreadEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_threadEnded; });
}

bool TestDialog::waitForWindowLoopEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_windowLoopEnded; });
}

std::vector<std::string> TestDialog::messageBoxes() const {
    std::lock_guard lock(m_mutex);
    return m_messageBoxes;
}

std::vector<TorvaIISettings> TestDialog::ownerDetailsWritten() const {
    std::lock_guard lock(m_mutex);
    return m_ownerDetailsWritten;
}

int TestDialog::ownerDetailsReads() const {
    std::lock_guard lock(m_mutex);
    return m_ownerDetailsReads;
}

bool TestDialog::serviceStopSet() const {
    std::lock_guard lock(m_mutex);
    return m_serviceStop;
}

} // namespace device_testing
