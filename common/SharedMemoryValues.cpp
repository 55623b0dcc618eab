/*
 * Adds, changes, reads, lists and deletes the named values of a block. An operation holds the lock
 * from LockForOperation while it searches the table and touches the data, so positions found by a
 * search stay good until it ends. Changes are signalled under that same hold, after the bytes are
 * in place. The DWORD calls are thin layers over AddValue, SetValue and GetValue, and so take the
 * lock through them.
 */
#include "common/SharedMemory.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

using platform::ERROR_OBJECT_NOT_FOUND;
using shared_block::BlockLayout;

namespace {

constexpr DWORD kDwordSize = 4;

// Fixes the byte order as little-endian, which GetDwordValue reverses with ReadLe32.
std::array<BYTE, kDwordSize> DwordBytes(DWORD value) {
    std::array<BYTE, kDwordSize> bytes{};
    shared_block::WriteLe32(bytes.data(), value);
    return bytes;
}

} // namespace

BOOL CSharedMemory::AddValue(const std::string& name, DWORD length, const void* data) {
    constexpr const char* kOperation = "CSharedMemory::AddValue";
    Log(TRACE_DEBUG3, "%s: %s %s", kOperation, m_strName.c_str(), name.c_str());
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    if (length == 0)
        return Fail(platform::ERROR_BAD_LENGTH);
    const auto stored = StoredName(name);
    if (!stored)
        return FALSE;
    // Counted in UTF-16 units of the stored name, not in bytes of the UTF-8 one: 39 units still
    // fit with their terminator, 40 do not.
    if (stored->size() + 1 > shared_block::kNameUnits)
        return Fail(platform::ERROR_STRING_TOO_LONG);

    BlockLayout layout = Layout();
    // This one scan serves the duplicate check, the size check and Append, so the table must not
    // change in between.
    const auto scan = layout.Find(*stored);
    if (scan.found) {
        Log(TRACE_ERROR, "Value %u already exists: %s", scan.found->index, name.c_str());
        return Fail(platform::ERROR_ALREADY_EXISTS);
    }
    // The sum is 64-bit so that a huge length cannot wrap. In a 200-byte block a first 4-byte
    // value needs 8 + 84 + 4 = 96 bytes and a second 96 + 88 = 184; a third would need 272 and is
    // refused.
    if (std::uint64_t{scan.usedSize} + shared_block::kEntryHeaderSize + length > m_dwSize) {
        Log(TRACE_ERROR, "Insufficient memory allocated (%u)", m_dwSize);
        return Fail(platform::ERROR_OUTOFMEMORY);
    }
    // Cleared only now, so that a refused value leaves a raw area as it was.
    if (layout.Count() == 0) {
        const auto raw = layout.RawArea();
        std::fill(raw.begin(), raw.end(), BYTE{0});
    }
    layout.Append(scan, *stored, length, static_cast<const BYTE*>(data));
    SignalChange(SharedMemoryChange::AddValue, kOperation, name);
    return TRUE;
}

BOOL CSharedMemory::AddDwordValue(const std::string& name, DWORD value) {
    const auto bytes = DwordBytes(value);
    return AddValue(name, kDwordSize, bytes.data());
}

BOOL CSharedMemory::SetValue(const std::string& name, const void* data, DWORD length) {
    constexpr const char* kOperation = "CSharedMemory::SetValue";
    Log(TRACE_DEBUG3, "%s: %s %s", kOperation, m_strName.c_str(), name.c_str());
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    if (length == 0)
        return Fail(platform::ERROR_BAD_LENGTH);
    if (data == nullptr)
        return Fail(platform::ERROR_INVALID_PARAMETER);
    const auto entry = FindValue(name);
    if (!entry)
        return FALSE;
    // Entries are packed, so a value cannot grow in place without running into the next one. A
    // longer value has to be deleted and added again.
    if (length > entry->length)
        return Fail(platform::ERROR_NOT_ENOUGH_MEMORY);
    const auto stored = Layout().Data(*entry);
    // The entry keeps its length when the new data is shorter, so the rest must not show old
    // bytes: 4 bytes set on an 8-byte value leave bytes 4 to 7 zero.
    std::fill(stored.begin(), stored.end(), BYTE{0});
    std::memcpy(stored.data(), data, length);
    SignalChange(SharedMemoryChange::SetValue, kOperation, name);
    return TRUE;
}

BOOL CSharedMemory::SetDwordValue(const std::string& name, DWORD value) {
    const auto bytes = DwordBytes(value);
    return SetValue(name, bytes.data(), kDwordSize);
}

// On entry length is the buffer's size, on return the value's. A null buffer asks for the size
// alone.
BOOL CSharedMemory::GetValue(const std::string& name, void* buffer, DWORD& length) {
    constexpr const char* kOperation = "GetValue";
    if (!m_pLock) {
        Log(TRACE_ERROR, "%s: *** LOCK IS NULL ***", kOperation);
        return Fail(ERROR_OBJECT_NOT_FOUND);
    }
    // Another thread's operation on this object is waited for, as everywhere;
    // one of this thread's own would wait for itself.
    if (HeldByThisThread()) {
        Log(TRACE_ERROR, "%s: *** LOCK IS ALREADY LOCKED ***", kOperation);
        return FALSE;
    }
    if (!m_bOpen)
        return Fail(ERROR_OBJECT_NOT_FOUND);
    const auto hold = LockForOperation();
    if (!hold) {
        Log(TRACE_ERROR, "%s: *** FAILED TO ACQUIRE LOCK ***", kOperation);
        return FALSE;
    }
    const auto entry = FindValue(name);
    if (!entry)
        return FALSE;
    const DWORD bufferSize = length;
    // Set before the size check, so a caller refused with ERROR_INSUFFICIENT_BUFFER learns how
    // much to provide.
    length = entry->length;
    if (buffer == nullptr)
        return TRUE;
    if (bufferSize < entry->length)
        return Fail(platform::ERROR_INSUFFICIENT_BUFFER);
    const auto stored = Layout().Data(*entry);
    std::memcpy(buffer, stored.data(), stored.size());
    return TRUE;
}

DWORD CSharedMemory::GetDwordValue(const std::string& name, DWORD defaultValue) {
    // Zeroed because a value shorter than 4 bytes fills only the low ones: stored bytes 34 12 read
    // as 0x1234. A value longer than 4 bytes does not fit and gives the default.
    std::array<BYTE, kDwordSize> bytes{};
    DWORD length = kDwordSize;
    if (!GetValue(name, bytes.data(), length))
        return defaultValue;
    return shared_block::ReadLe32(bytes.data());
}

BOOL CSharedMemory::DeleteValue(const std::string& name) {
    constexpr const char* kOperation = "CSharedMemory::DeleteValue";
    Log(TRACE_DEBUG3, "%s: %s", kOperation, m_strName.c_str());
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    const auto stored = StoredName(name);
    if (!stored)
        return FALSE;
    BlockLayout layout = Layout();
    const auto scan = layout.Find(*stored);
    if (!scan.found)
        return Fail(platform::ERROR_FILE_NOT_FOUND);
    layout.Remove(scan);
    // Signalled before ReleaseValueEvent, as the DeleteValue rule includes the value's own event.
    SignalChange(SharedMemoryChange::DeleteValue, kOperation, name);
    ReleaseValueEvent(name);
    return TRUE;
}

BOOL CSharedMemory::ExistValue(const std::string& name) {
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    const auto stored = StoredName(name);
    if (!stored)
        return FALSE;
    // Set explicitly, so that FALSE for an absent name does not come with an error code left by an
    // earlier call.
    m_dwLastError = platform::ERROR_SUCCESS;
    return Layout().Find(*stored).found ? TRUE : FALSE;
}

DWORD CSharedMemory::GetValueCount() {
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    // Tells a count of 0 in an empty table from an earlier call's error.
    m_dwLastError = platform::ERROR_SUCCESS;
    return Layout().Count();
}

BOOL CSharedMemory::GetValueInfo(DWORD index, SharedValueInfo& info) {
    static_assert(std::endian::native == std::endian::little, "the entry header is copied as it lies");
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    const BlockLayout layout = Layout();
    const auto entry = layout.EntryAt(index);
    if (!entry)
        return Fail(platform::ERROR_NOT_FOUND);
    // Copies name and length in one go, so SharedValueInfo must match the entry header field for
    // field and be no larger than its 84 bytes.
    std::memcpy(&info, layout.EntryHeader(*entry).data(), sizeof info);
    return TRUE;
}

void* CSharedMemory::GetValueAddress(const std::string& name) {
    const auto hold = LockForOperation();
    if (!hold)
        return nullptr;
    const auto entry = FindValue(name);
    return entry ? Layout().Data(*entry).data() : nullptr;
}
