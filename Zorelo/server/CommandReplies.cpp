/*
 * Builds the replies as byte vectors and sends nothing itself. Each function puts its values
 * first, if it has them, and then a token that tells the outcome. Multi-byte numbers are laid out
 * in a fixed byte order, which differs between replies.
 */
#include "Zorelo/server/CommandReplies.h"

#include "Zorelo/server/ServerSessionDialog.h"
#include "platform/LittleEndian.h"

#include <algorithm>

namespace {

constexpr std::size_t kVersionTextSize = 12;
constexpr BYTE kNoRecordFill = 0xFF;
constexpr BYTE kNoSerialFill = ' ';

void append(Reply& reply, std::string_view text) {
    reply.insert(reply.end(), text.begin(), text.end());
}

} // namespace

Reply TokenReply(std::string_view token) {
    return Reply(token.begin(), token.end());
}

Reply LocReply(std::optional<std::pair<DWORD, DWORD>> values) {
    if (!values)
        return TokenReply(kReplyKo);
    // Only the low byte of each value goes out: 0x1234 becomes 0x34.
    Reply reply{static_cast<BYTE>(values->first), static_cast<BYTE>(values->second)};
    append(reply, kReplyOk);
    return reply;
}

Reply KtvReply(std::string_view versionText) {
    Reply reply{'V', 'N'};
    // Zeros fill up a short version text, so the reply is 2 + 12 + 2 = 16 bytes for any text.
    reply.resize(2 + kVersionTextSize, 0);
    std::copy_n(versionText.begin(), std::min(versionText.size(), kVersionTextSize), reply.begin() + 2);
    append(reply, kReplyOk);
    return reply;
}

Reply SerReply(DWORD serialNumber) {
    if (serialNumber == dwSerialValueInitKTS) {
        // Blanks keep this reply at six bytes, like the one with a number. The parentheses matter:
        // braces would make a list of two bytes.
        Reply reply(4, kNoSerialFill);
        append(reply, kReplyKo);
        return reply;
    }
    // 0x01020304 goes out as 01 02 03 04, while FirReply puts the least significant byte first.
    Reply reply{static_cast<BYTE>(serialNumber >> 24), static_cast<BYTE>(serialNumber >> 16),
                static_cast<BYTE>(serialNumber >> 8), static_cast<BYTE>(serialNumber)};
    append(reply, kReplyOk);
    return reply;
}

Reply FirReply(const DevDetails& details) {
    Reply reply{static_cast<BYTE>(details.dwNoFirmware != 0 ? 1 : 0)};
    const auto major = Le32Bytes(details.dwFirmwareMajor);
    const auto minor = Le32Bytes(details.dwFirmwareMinor);
    reply.insert(reply.end(), major.begin(), major.end());
    reply.insert(reply.end(), minor.begin(), minor.end());
    append(reply, kReplyOk);
    return reply;
}

Reply RinReply(const std::optional<RegistrationRecord>& record) {
    if (!record) {
        // 720 + 2 + 1 = 723 bytes, as many as a record with "OK2", so the length does not tell the
        // two apart.
        Reply reply(kRegistrationRecordSize, kNoRecordFill);
        append(reply, kReplyKo);
        reply.push_back(0);
        return reply;
    }
    Reply reply(record->begin(), record->end());
    append(reply, kReplyOk2);
    return reply;
}
