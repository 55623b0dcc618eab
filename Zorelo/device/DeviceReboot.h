#pragma once
// Rebooting the device between its application and its boot loader, and
// listening for the announcement each makes when it starts.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <array>
#include <optional>

enum class RebootTarget { BootLoader, Application };

// Sends the reboot and reads what the device says until the target's
// announcement came ("AT" CR LF, or "ATV0" CR LF), for at most as many reads
// as the configured "Timeout". Failure is reported as an event.
[[nodiscard]] bool RebootDevice(RebootTarget target, const char* callerText, const SendContext& context);

using Announcement = std::array<BYTE, 4>;
inline constexpr Announcement kApplicationAnnouncement = {'A', 'T', 'V', '0'};
inline constexpr Announcement kBootLoaderAnnouncement = {'A', 'T', '\r', '\n'};

// One announcement read from its 'A': the four bytes, or nothing.
[[nodiscard]] std::optional<Announcement> ReadAnnouncement(const char* ident, const SendContext& context);

// Up to the given reads until the announcement came.
[[nodiscard]] bool AwaitAnnouncement(const char* ident, const Announcement& expected, int reads,
                                     const SendContext& context);

// Up to 11 announcements until the application's.
[[nodiscard]] bool WaitForApplication(const SendContext& context);
