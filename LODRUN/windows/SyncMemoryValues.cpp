/*
 * Reads the sync program's shared block through named values, giving each a default that stands
 * for a missing entry. Nothing here writes to the block.
 */
#include "LODRUN/windows/SyncMemoryValues.h"

#include "common/SerialNumberText.h"
#include "common/SharedMemory.h"
#include "platform/messages/WindowHandles.h"
#include "records/DeviceTypes.h"
#include "records/SettingsCodec.h"
#include "resource_ids/JourneyIds.h"

namespace {

constexpr DWORD kAbsent = 0xFFFFFFFF;

} // namespace

std::optional<std::string> ConnectedSerial(CSharedMemory& block) {
    // A missing DEVICE must not default to 0, because 0 is itself a device type.
    if (block.GetDwordValue("SettingsAreValid", 0) == 0 ||
        !IsSecondGeneration(block.GetDwordValue("DEVICE", kAbsent)))
        return std::nullopt;
    SettingsAnswer answer{};
    DWORD length = kSettingsAnswerSize;
    if (!block.GetValue("TorvaIISettings", answer.data(), length) || length != kSettingsAnswerSize)
        return std::nullopt;
    TorvaIISettings settings;
    if (!ConvertMessageToSettings(answer, settings))
        return std::nullopt;
    return FormatSerialNumber(settings.SerialNumber);
}

// Only a running download has its own text; a missing sync window is reported like a missing
// device.
UINT RefusalTextId(HandOverCheck check) {
    return check == HandOverCheck::Downloading ? saplow::ids::IDS_SYNC_DOWNLOADING
                                               : saplow::ids::IDS_SYNC_NO_DEVICE;
}

HandOverCheck CheckHandOver(CSharedMemory& block, HWND& syncWindow) {
    // Tested first, so a running download is reported whatever the other values say. syncWindow is
    // written only when the result is Ready.
    if (block.GetDwordValue("DonwloadingData", kAbsent) == 1)
        return HandOverCheck::Downloading;
    const DWORD valid = block.GetDwordValue("SettingsAreValid", kAbsent);
    if (valid == kAbsent || valid == 0)
        return HandOverCheck::NoDevice;
    const DWORD window = block.GetDwordValue("TorvaSyncHWND", kAbsent);
    if (window == kAbsent)
        return HandOverCheck::NoSyncWindow;
    syncWindow = platform::windowHandle(window);
    return HandOverCheck::Ready;
}
