/*
 * Copies bytes between the caller's memory and the raw area of a block that holds no values. Write
 * and Read take the operation lock, let CheckRawRange judge the request and copy under the same
 * hold; a successful Write then signals a RawWrite change.
 */
#include "common/SharedMemory.h"

#include "platform/errors/Win32Errors.h"

#include <cstdint>
#include <cstring>

BOOL CSharedMemory::CheckRawRange(const void* bytes, DWORD length, DWORD offset) {
    if (Layout().Count() != 0)
        return Fail(platform::ERROR_INVALID_DATA);
    // The sum is made in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and
    // pass.
    if (std::uint64_t{offset} + length > Layout().RawArea().size())
        return Fail(platform::ERROR_BAD_LENGTH);
    if (bytes == nullptr && length != 0)
        return Fail(platform::ERROR_INVALID_PARAMETER);
    return TRUE;
}

BOOL CSharedMemory::Write(const void* data, DWORD length, DWORD offset) {
    constexpr const char* kOperation = "Write";
    Log(TRACE_DEBUG3, "%s: %s", kOperation, m_strName.c_str());
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    if (!CheckRawRange(data, length, offset))
        return FALSE;
    // A zero length may come with a null pointer, which memcpy must not be given even for no
    // bytes.
    if (length != 0)
        std::memcpy(Layout().RawArea().data() + offset, data, length);
    SignalChange(SharedMemoryChange::RawWrite, kOperation, {});
    return TRUE;
}

BOOL CSharedMemory::Read(void* buffer, DWORD length, DWORD offset) {
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    if (!CheckRawRange(buffer, length, offset))
        return FALSE;
    if (length != 0)
        std::memcpy(buffer, Layout().RawArea().data() + offset, length);
    return TRUE;
}
