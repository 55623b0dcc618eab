/*
 * Performs read-change-write steps on 4-byte values, made atomic between processes by the block's
 * named lock and not by processor instructions. Each public method hands ApplyInterlocked a
 * function from the old value to the new one and says which of the two the caller receives. Code
 * that writes the same bytes without the lock is not kept out.
 */
#include "common/SharedMemory.h"

#include "platform/errors/Win32Errors.h"

// The hold lasts until the return, so the change is signalled with the lock still held. On failure
// the result is not written, and the error is already stored by the step that failed.
template <typename Compute>
BOOL CSharedMemory::ApplyInterlocked(const char* operation, const std::string& name, InterlockedGives gives,
                                     LONG* result, Compute compute) {
    Log(TRACE_DEBUG3, "%s: %s", operation, m_strName.c_str());
    const auto hold = LockForOperation();
    if (!hold)
        return FALSE;
    const auto entry = FindValue(name);
    if (!entry)
        return FALSE;
    // Exactly four bytes are read and written below, so a shorter value would spill into the next
    // entry.
    if (entry->length != 4)
        return Fail(platform::ERROR_INVALID_DATA);
    // Unsigned arithmetic wraps as the 32-bit operations do.
    BYTE* value = Layout().Data(*entry).data();
    const DWORD before = shared_block::ReadLe32(value);
    const DWORD after = compute(before);
    shared_block::WriteLe32(value, after);
    if (result != nullptr)
        *result = static_cast<LONG>(gives == InterlockedGives::NewValue ? after : before);
    // Reached even when the value stays the same, as after a compare-exchange that did not match.
    SignalChange(SharedMemoryChange::Interlocked, operation, name);
    return TRUE;
}

BOOL CSharedMemory::InterlockedIncrement(const std::string& name, LONG* newValue) {
    return ApplyInterlocked("InterlockedIncrement", name, InterlockedGives::NewValue, newValue,
                            [](DWORD value) { return value + 1; });
}

BOOL CSharedMemory::InterlockedDecrement(const std::string& name, LONG* newValue) {
    // Zero becomes 0xFFFFFFFF, which the caller receives as -1.
    return ApplyInterlocked("InterlockedDecrement", name, InterlockedGives::NewValue, newValue,
                            [](DWORD value) { return value - 1; });
}

BOOL CSharedMemory::InterlockedExchange(const std::string& name, LONG value, LONG* oldValue) {
    return ApplyInterlocked("InterlockedExchange", name, InterlockedGives::OldValue, oldValue,
                            [value](DWORD) { return static_cast<DWORD>(value); });
}

BOOL CSharedMemory::InterlockedCompareExchange(const std::string& name, LONG exchange, LONG comparand,
                                               LONG* oldValue) {
    // TRUE does not mean that the exchange took place; the caller learns that by comparing the old
    // value with the comparand.
    return ApplyInterlocked("InterlockedCompareExchange", name, InterlockedGives::OldValue, oldValue,
                            [exchange, comparand](DWORD value) {
                                return value == static_cast<DWORD>(comparand) ? static_cast<DWORD>(exchange)
                                                                              : value;
                            });
}

BOOL CSharedMemory::InterlockedExchangeAdd(const std::string& name, LONG addend, LONG* oldValue) {
    // A negative addend works by wrapping: -3 is 0xFFFFFFFD, and added to 10 it leaves 7.
    return ApplyInterlocked("InterlockedExchangeAdd", name, InterlockedGives::OldValue, oldValue,
                            [addend](DWORD value) { return value + static_cast<DWORD>(addend); });
}
