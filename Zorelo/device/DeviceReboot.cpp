/*
 * Offers two separate ways to hear a device start. RebootDevice writes a reboot frame and searches
 * the raw bytes that follow for the target's announcement. ReadAnnouncement goes through the
 * answer reader instead and yields one four-byte announcement, which AwaitAnnouncement compares
 * with the expected one; WaitForApplication is that loop with fixed values.
 */
#include "Zorelo/device/DeviceReboot.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kRebootIdent = "RebootDevice";
constexpr std::size_t kResponseBufferSize = 128;
// Listening stops when fewer than 3 bytes are free: with 126 of 128 held, 2 are left and no
// further read is made.
constexpr std::size_t kLeastRoom = 3;
constexpr auto kListenPause = std::chrono::milliseconds(100);
constexpr int kApplicationAnnouncementReads = 11;

struct TargetInfo {
    const char* name;
    BYTE code;
    bool hasPayload;
    std::string_view announcement;
    const char* detected;
};

// Only the reboot to the application carries a payload. The announcements cannot be confused in a
// search: "ATV0" CR LF does not contain "AT" CR LF, because a V follows the T.
TargetInfo infoOf(RebootTarget target) {
    return target == RebootTarget::BootLoader
               ? TargetInfo{"boot", REQ_REBOOT_TO_BOOT_MODE, false, "AT\r\n", "Boot mode detected"}
               : TargetInfo{"app", REQ_REBOOT, true, "ATV0\r\n", "Application mode detected"};
}

std::string dump(const char* title, std::span<const BYTE> bytes) {
    std::string text;
    CUtilities::HexDump(title, bytes.data(), static_cast<int>(bytes.size()), text, 4, 16, false);
    return text;
}

// Reads what the device says after the reboot until the announcement came.
bool listenForAnnouncement(const TargetInfo& target, const SendContext& context) {
    std::array<BYTE, kResponseBufferSize> buffer{};
    std::size_t held = 0;
    // The configured seconds serve as a number of reads, not as a measured time: a value of 30
    // allows up to 30 reads, with a pause of 100 ms after each that did not bring the
    // announcement. Zero means no read and a failure.
    const DWORD reads = ConfiguredTimeoutSeconds();
    for (DWORD read = 0; read < reads && buffer.size() - held >= kLeastRoom && CanRun(*context.canRun);
         ++read) {
        DWORD got = 0;
        // Each read appends behind the bytes already held and may fill only the room that is left.
        if (!context.port.Read(kRebootIdent, context.portName, buffer.data() + held,
                               static_cast<DWORD>(buffer.size() - held), got)) {
            const std::string what = held > 0 ? " - buffer content:" + dump("reboot", {buffer.data(), held})
                                              : std::string(" - no bytes received");
            LogFormat(TRACE_ERROR, "%s *** Unable to read reboot response, code: %u%s", kRebootIdent,
                      platform::lastError(), what.c_str());
            return false;
        }
        held += got;
        // The whole buffer is searched again after each read, since an announcement may arrive in
        // pieces: "AT" in one read and "V0" CR LF in the next are found together.
        const std::string_view heard(reinterpret_cast<const char*>(buffer.data()), held);
        if (heard.find(target.announcement) != std::string_view::npos) {
            LogMessage(target.detected, TRACE_DEBUG3);
            return true;
        }
        // A full buffer also ends the loop, because no room is left for another read.
        if (held == buffer.size())
            LogFormat(TRACE_WARNING, "%s *** buffer overflow, content:%s", kRebootIdent,
                      dump("reboot", {buffer.data(), held}).c_str());
        platform::clock().sleepFor(kListenPause);
        LogMessage(" - *** not bootmode or appmode???***" + dump("reboot", {buffer.data(), held}),
                   TRACE_DEBUG3);
    }
    return false;
}

} // namespace

bool RebootDevice(RebootTarget target, const char* callerText, const SendContext& context) {
    const TargetInfo info = infoOf(target);
    LogFormat(TRACE_DEBUG3, "%s:10 %s (%s)", kRebootIdent, info.name, callerText);
    const BYTE payload[] = {0};
    const auto frame = BuildRequestFrame(
        info.code, info.hasPayload ? std::span<const BYTE>(payload) : std::span<const BYTE>(), false);
    DWORD written = 0;
    bool rebooted = false;
    // The order protects the later terms: without a frame nothing is written. A write that took
    // only part of the frame counts as failed, and then there is no listening.
    if (!frame ||
        !context.port.Write(kRebootIdent, context.portName, frame->data(), static_cast<DWORD>(frame->size()),
                            written) ||
        written != frame->size())
        LogFormat(TRACE_ERROR, "Unable to send reboot, code: %u", platform::lastError());
    else
        rebooted = listenForAnnouncement(info, context);
    if (rebooted) {
        LogFormat(TRACE_DEBUG3, "%s:50 (%s)", kRebootIdent, info.name);
        return true;
    }
    const std::string failure =
        platform::formatString("%s:60 to %s mode (%s)", kRebootIdent, info.name, callerText);
    // Reached both when sending failed and when no announcement came. The frame goes along as data
    // if it could be built.
    ReportDeviceEvent(failure.c_str(), EVENT_REBOOT_FAILED, TRACE_ERROR, context.category, context.portName,
                      0, frame ? std::span<const BYTE>(*frame) : std::span<const BYTE>());
    return false;
}

// Asks for 3 bytes, one less than the array holds, from the start byte 'A'. Any other count or a
// failed read gives nothing, so a caller never sees a partial announcement.
std::optional<Announcement> ReadAnnouncement(const char* ident, const SendContext& context) {
    Announcement heard{};
    DWORD bytesRead = 0;
    AnswerReadState state;
    if (ReadDataFromDev(context.Answer(ident, TRACE_WARNING, 'A'), state, heard.data(), heard.size() - 1,
                        bytesRead) != READ_OK ||
        bytesRead != heard.size() - 1)
        return std::nullopt;
    return heard;
}

bool AwaitAnnouncement(const char* ident, const Announcement& expected, int reads,
                       const SendContext& context) {
    for (int read = 0; read < reads; ++read) {
        // An empty result never equals the expected value, so a failed read uses up one try just
        // as a wrong announcement does. With zero reads the answer is false.
        if (ReadAnnouncement(ident, context) == expected)
            return true;
        std::this_thread::yield();
    }
    return false;
}

bool WaitForApplication(const SendContext& context) {
    // Compares the four characters without the CR LF that RebootDevice also waits for.
    return AwaitAnnouncement("WaitForApplication", kApplicationAnnouncement, kApplicationAnnouncementReads,
                             context);
}
