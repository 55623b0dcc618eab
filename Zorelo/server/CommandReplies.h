#pragma once
// The sync program's replies to the server's commands, byte for byte.

#include "Zorelo/registration/RegistrationRecord.h"
#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"

#include <optional>
#include <string_view>
#include <vector>

using Reply = std::vector<BYTE>;

inline constexpr std::string_view kReplyOk = "OK";
inline constexpr std::string_view kReplyKo = "KO";
inline constexpr std::string_view kReplyOk2 = "OK2";
inline constexpr std::size_t kRinReplySize = kRegistrationRecordSize + 3;

[[nodiscard]] Reply TokenReply(std::string_view token);
// The low bytes of the two location values and "OK"; "KO" when there are none.
[[nodiscard]] Reply LocReply(std::optional<std::pair<DWORD, DWORD>> values);
// 'V' 'N', the version text zero-filled and cut to 12 bytes, "OK".
[[nodiscard]] Reply KtvReply(std::string_view versionText);
// The serial number most significant byte first and "OK"; four blanks and "KO" for no device.
[[nodiscard]] Reply SerReply(DWORD serialNumber);
// The no-firmware flag, the firmware major and minor versions (32 bits each), "OK".
[[nodiscard]] Reply FirReply(const DevDetails& details);
// The record and "OK2"; with none, 720 bytes 0xFF, "KO" and a zero.
[[nodiscard]] Reply RinReply(const std::optional<RegistrationRecord>& record);
