/*
 * Reads the stop-request counter from shared memory as a little-endian 32-bit value. A value not
 * yet added counts as zero; other read failures give nothing.
 */
#include "Zorelo/shell/StopRequestCount.h"

#include "common/SharedMemoryLayout.h"
#include "platform/errors/Win32Errors.h"
#include "records/SyncMemoryValues.h"

#include <array>

std::optional<DWORD> StopRequestCount(CSharedMemory& memory) {
    std::array<BYTE, sizeof(DWORD)> count{};
    DWORD length = sizeof count;
    if (memory.GetValue(kStopValue, count.data(), length))
        return shared_block::ReadLe32(count.data());
    if (memory.GetLastError() == platform::ERROR_FILE_NOT_FOUND)
        return 0;
    return std::nullopt;
}
