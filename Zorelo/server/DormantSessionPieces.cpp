/*
 * Separate helpers around the server session that share no state of their own: one empties the
 * main log, one compares a stored version with an offered one, one sends location entries as a
 * thread, and one tests the device connection.
 */
#include "Zorelo/server/DormantSessionPieces.h"

#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/LoggedThreads.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/fs/UniqueFd.h"

#include <fcntl.h>
#include <memory>

void TruncateMainLog() {
    SuiteApplication* application = GetSuiteApplication();
    const CUtilities* log = application ? application->GetUtilities() : nullptr;
    // The -1 for a missing application or log leads to the same error line as a failed open.
    const platform::UniqueFd file(
        log ? ::open(log->GetLogFileName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1);
    if (!file)
        LogMessage("Unexpected exception while truncating file", TRACE_ERROR);
}

BOOL UpdateRegVersion(const CommandBuffer& buffer) {
    DWORD version = 0;
    CRegKey key;
    // A key that does not open leaves 0 as well, so any offered version above 0 then counts as
    // newer.
    if (key.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_READ) == 0 && key.QueryValue(version, "Reg") != 0)
        version = 0;
    // Bytes 3 and 4 follow the three command letters: 1 and 2 give 0x10002, which is 65538.
    const DWORD offered = DWORD{buffer[3]} << 16 | buffer[4];
    if (version < offered) {
        LogMessage("Getting latest version of Reg File", TRACE_DEBUG3);
        PostToDialog("UpdateRegVersion", WM_DOWNLOAD, 0, 0, PayloadOf(buffer));
    }
    return TRUE;
}

UINT SenUsrLoc(void* parameter) {
    // Takes ownership: the upload must come from new, and whoever starts the thread must not
    // delete it.
    const std::unique_ptr<UserLocationUpload> upload(static_cast<UserLocationUpload*>(parameter));
    if (upload) {
        for (const auto& entry : upload->entries) {
            DWORD count = static_cast<DWORD>(entry.size());
            (void)SocketSend("SenUsrLoc", "none", upload->socket, entry.data(), count, 0);
        }
    }
    ThreadExitReport("SenUsrLoc", nullptr);
    return 0;
}

bool IsDeviceOffline() {
    // Either sign is enough: no connection type, or a head that is not connected.
    return g_ConnectionState.IsType(CONNECTION_TYPE_NONE) || !g_ConnectionState.IsHeadConnected();
}
