#include "Zorelo/device/ChangesWatcher.h"

#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/frames/RequestFrames.h"
#include "Zorelo/shell/StopRequestCount.h"
#include "common/LoggedPosts.h"
#include "common/SharedMemory.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"
#include "platform/sync/WaitTimeout.h"
#include "platform/text/StringFormat.h"
#include "records/SettingsCodec.h"
#include "records/SyncMemoryValues.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kChangesWatcherTag = "ChangesWatcher";
constexpr const char* kSettingsProgramEvent = "TorvaIISettingsProgram";
constexpr DWORD kCommandFrameBufferSize = 2048;
// The element of SpareSettings that says the owner details were edited.
constexpr std::size_t kOwnerDetailsEdited = 3;
constexpr auto kPauseAfterChange = std::chrono::milliseconds(1);

class Watcher {
public:
    explicit Watcher(ChangesWatcherControl& control)
        : m_control(control), m_memory(kSyncMemoryName, kSyncMemorySize) {}

    void Run() {
        // The values are looked at from now on: a change made between two waits is not missed.
        (void)m_memory.WaitForMultipleValuesChanges(kWatched, FALSE, 0);
        LogFormat(TRACE_DEBUG2, "%s: watching", kChangesWatcherTag);
        LookForStopRequest("while the program started");
        while (!m_control.stopRequested) {
            const DWORD result = m_memory.WaitForMultipleValuesChanges(kWatched, FALSE, kWatchSlice.count());
            if (result != platform::WAIT_FAILED)
                m_waitFailureTold = false;
            if (result == platform::WAIT_TIMEOUT) {
                if (m_countUnread)
                    LookForStopRequest("once its count could be read");
                continue;
            }
            HandleWakeUp(result);
            if (result == platform::WAIT_FAILED) {
                // A wait that fails at once would fail again at once: it pauses as a
                // time-out does, and a request it cannot wake on is found by its count.
                platform::clock().sleepFor(kWatchSlice);
                LookForStopRequest("while the wait failed");
            } else {
                platform::clock().sleepFor(kPauseAfterChange);
            }
        }
    }

private:
    using Handler = void (Watcher::*)(const std::string& line);

    inline static const std::vector<std::string> kWatched = {kOlderSettingsValue, kSettingsValue,
                                                             kCommandDataValue, kStopValue};
    // By the index the wait returns.
    [[nodiscard]] static Handler HandlerOf(std::size_t index) {
        static constexpr Handler kHandlers[] = {&Watcher::OnOlderSettings, &Watcher::OnSettings,
                                                &Watcher::OnCommand, &Watcher::OnStop};
        return kHandlers[index];
    }

    void HandleWakeUp(DWORD result) {
        const std::optional<std::size_t> index = WatchedIndex(result);
        // Before the next call on the store replaces them.
        const std::string whyFailed = result == platform::WAIT_FAILED ? WhyTheWaitFailed() : std::string();
        m_settingsValid = m_memory.GetDwordValue(kSettingsValidValue, kSettingsValidAbsent);
        const std::string line =
            platform::formatString("%s: waitMult<%s>: %u; settings valid: %u dwSMGLE: %u", kChangesWatcherTag,
                                   ChangedName(index, result).c_str(), result - platform::WAIT_OBJECT_0,
                                   m_settingsValid, m_memory.GetLastError());
        if (!index) {
            // A wait that fails fails again at every turn: told once, until a wait works.
            if (result != platform::WAIT_FAILED)
                LogMessage(line, TRACE_ERROR);
            else if (!std::exchange(m_waitFailureTold, true))
                LogMessage(line + "; " + whyFailed, TRACE_ERROR);
            return;
        }
        LogMessage(line, TRACE_DEBUG2);
        (this->*HandlerOf(*index))(line);
    }

    // The file of the object the wait could not use, where it is known, and the cause.
    [[nodiscard]] std::string WhyTheWaitFailed() const {
        const std::string cause = platform::errorLine(m_memory.GetLastError());
        const std::string file = m_memory.GetFailedFile();
        return file.empty() ? cause : file + ": " + cause;
    }

    [[nodiscard]] static std::optional<std::size_t> WatchedIndex(DWORD result) {
        const DWORD index = result - platform::WAIT_OBJECT_0;
        return result != platform::WAIT_FAILED && index < kWatched.size() ? std::optional<std::size_t>(index)
                                                                          : std::nullopt;
    }

    [[nodiscard]] static std::string ChangedName(std::optional<std::size_t> index, DWORD result) {
        if (index)
            return kWatched[*index];
        if (result == platform::WAIT_FAILED)
            return "*** FAILED ***";
        return platform::formatString("%s: *** unexpected WaitForMultipleValuesChanges return: %u ***",
                                      kChangesWatcherTag, result);
    }

    [[nodiscard]] bool SettingsAreValid() const { return m_settingsValid != kSettingsValidAbsent; }

    // The value's bytes at the moment of reading, its own length.
    [[nodiscard]] std::optional<std::vector<BYTE>> ReadValue(const char* name) {
        std::vector<BYTE> bytes(kSyncMemorySize);
        DWORD length = kSyncMemorySize;
        if (!m_memory.GetValue(name, bytes.data(), length)) {
            LogFormat(TRACE_WARNING, "%s: %s cannot be read", kChangesWatcherTag, name);
            return std::nullopt;
        }
        bytes.resize(length);
        return bytes;
    }

    void OnOlderSettings(const std::string& line) {
        if (!SettingsAreValid()) {
            LogMessage(line, TRACE_WARNING);
            return;
        }
        if (const auto settings = ReadValue(kOlderSettingsValue))
            PostToDevice(*settings);
    }

    void OnSettings(const std::string&) {
        if (!SettingsAreValid()) {
            LogFormat(TRACE_WARNING, "%s: Failure 2", kChangesWatcherTag);
            return;
        }
        const auto settings = ReadValue(kSettingsValue);
        if (!settings)
            return;
        PostToDevice(*settings);
        if (SettingsProgramRuns())
            StoreEditedOwnerDetails(*settings);
    }

    // The buffer travels with its length, so that the device thread refuses
    // one that is not the form its device type takes.
    void PostToDevice(const std::vector<BYTE>& settings) {
        PostThreadMessageLogged(kChangesWatcherTag, m_control.dialog.BackgroundThreadId(),
                                WM_SAVE_SETTINGS_TO_DEVICE, 0, static_cast<LPARAM>(settings.size()),
                                PayloadOf(settings));
    }

    // The settings program holds its event open while it runs.
    [[nodiscard]] static bool SettingsProgramRuns() {
        return platform::NamedEvent::exists(kSettingsProgramEvent);
    }

    void StoreEditedOwnerDetails(const std::vector<BYTE>& settingsAnswer) {
        TorvaIISettings settings;
        ResetSettingsRecord(settings);
        if (ConvertMessageToSettings(settingsAnswer, settings) &&
            settings.SpareSettings[kOwnerDetailsEdited] != 0)
            (void)m_control.dialog.WriteRegUserDetails(settings);
    }

    // A code of 0 (none, or the last one failed) and 255 (done) are left as
    // they are: a failure must never read as success.
    void OnCommand(const std::string&) {
        const auto command = ReadValue(kCommandDataValue);
        if (!command || command->size() < kCommandPayloadOffset)
            return;
        const BYTE code = (*command)[kCommandCodeOffset];
        if (code == COMMAND_NONE_OR_FAILED || code == COMMAND_DONE)
            return;
        const DWORD length = ReadLe32(*command, kCommandLengthOffset);
        std::vector<BYTE> frame(kCommandFrameBufferSize);
        DWORD frameLength = kCommandFrameBufferSize;
        if (length > command->size() - kCommandPayloadOffset ||
            !CreateRequest(code, false, false, frame.data(), frameLength,
                           command->data() + kCommandPayloadOffset, length)) {
            RefuseCommand(code, length);
            return;
        }
        PostThreadMessageLogged(kChangesWatcherTag, m_control.dialog.BackgroundThreadId(),
                                WM_SEND_COMMAND_TO_DEVICE, 0, static_cast<LPARAM>(frameLength),
                                PayloadOf(frame));
    }

    void RefuseCommand(BYTE code, DWORD length) {
        LogFormat(TRACE_ERROR, "%s: command %u with a payload of %u bytes refused", kChangesWatcherTag, code,
                  length);
        const CommandDataBlock reply = CommandDataReply(false);
        (void)m_memory.SetValue(kCommandDataValue, reply.data(), kCommandDataSize);
    }

    void LookForStopRequest(const char* when) {
        if (const std::optional<DWORD> count = RaisedStopRequestCount())
            Stop(*count, platform::formatString("%s: stop requested %s", kChangesWatcherTag, when));
    }

    // The first request adds "S" before it counts it up, and the add wakes the watcher too.
    void OnStop(const std::string& line) {
        if (const std::optional<DWORD> count = RaisedStopRequestCount())
            Stop(*count, line);
    }

    // The count where a request was raised since it was last looked at.
    [[nodiscard]] std::optional<DWORD> RaisedStopRequestCount() {
        const std::optional<DWORD> count = ReadStopRequestCount();
        if (count && *count != m_stopRequestsSeen)
            return count;
        return std::nullopt;
    }

    // A count that cannot be read decides nothing: it is read again after the next wait.
    [[nodiscard]] std::optional<DWORD> ReadStopRequestCount() {
        const std::optional<DWORD> count = StopRequestCount(m_memory);
        m_countUnread = !count;
        if (!count)
            LogFormat(TRACE_WARNING, "%s: %s cannot be read", kChangesWatcherTag, kStopValue);
        return count;
    }

    void Stop(DWORD count, const std::string& line) {
        m_stopRequestsSeen = count;
        m_control.dialog.OnMenuExit();
        m_control.dialog.SetServiceStopEvent();
        LogMessage(line, TRACE_DEBUG1);
    }

    ChangesWatcherControl& m_control;
    CSharedMemory m_memory;
    DWORD m_stopRequestsSeen = m_control.stopRequestsBeforeStart;
    DWORD m_settingsValid = kSettingsValidAbsent;
    bool m_countUnread = false;
    bool m_waitFailureTold = false;
};

} // namespace

UINT ChangesWatcher(void* control) {
    Watcher(*static_cast<ChangesWatcherControl*>(control)).Run();
    return 0;
}
