/*
 * Turns a request code into a window message and changes to two shared flags, driven by one table.
 * The entry is looked up first, then the quiet rule is tested, then the message is posted and the
 * flags are changed. The flags are atomics that live outside this code and are stored one after
 * the other, not as a pair.
 */
#include "Zorelo/server/ShowMsg.h"

#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/WindowMessages.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

enum class FlagChange { Keep, Set, Clear };

struct RequestStatus {
    BYTE code;
    UINT message; // 0: none
    FlagChange writingFirmware;
    FlagChange progressEndsSync;
    // Batches show and change nothing while firmware is being written.
    bool quietWhileWritingFirmware;
};

// The end of a firmware write leaves g_bWritingFirmware set, so batches after it stay quiet until
// a details, settings or user update request clears the flag.
constexpr std::array<RequestStatus, 8> kStatuses{{
    {REQ_GET_DETAILS, WM_GET_DETAILS, FlagChange::Clear, FlagChange::Keep, false},
    {REQ_GET_SETTINGS, WM_GET_SETTINGS, FlagChange::Clear, FlagChange::Keep, false},
    {REQ_SET_SETTINGS, WM_SET_SETTINGS, FlagChange::Clear, FlagChange::Keep, false},
    {REQ_GET_NEXT_USER_UPDATE, WM_REQ_USR_UPDATE_MSG, FlagChange::Clear, FlagChange::Keep, false},
    {REQ_BATCH_COMMAND, WM_WRITING_DATABASE, FlagChange::Keep, FlagChange::Set, true},
    {REQ_COMPRESSED_BATCH_COMMAND, WM_WRITING_DATABASE, FlagChange::Keep, FlagChange::Set, true},
    {REQ_START_PRG_FIRMW, WM_WRITING_FIRMWARE, FlagChange::Set, FlagChange::Clear, false},
    {REQ_END_PRG_FIRMW, 0, FlagChange::Keep, FlagChange::Set, false},
}};

void apply(FlagChange change, std::atomic<BYTE>& flag) {
    if (change != FlagChange::Keep)
        flag = change == FlagChange::Set ? 1 : 0;
}

} // namespace

void ShowMsg(BYTE code) {
    const auto status = std::find_if(kStatuses.begin(), kStatuses.end(),
                                     [code](const RequestStatus& entry) { return entry.code == code; });
    // The return skips the flags too, so a quiet batch leaves g_bProgressEndsSync as it was.
    if (status == kStatuses.end() || (status->quietWhileWritingFirmware && g_bWritingFirmware.load() != 0))
        return;
    if (status->message != 0)
        PostToDialog("ShowMsg", status->message);
    apply(status->writingFirmware, g_bWritingFirmware);
    apply(status->progressEndsSync, g_bProgressEndsSync);
}
