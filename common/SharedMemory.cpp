/*
 * Opens the block under its named lock, lends that lock to single operations, and signals and
 * waits on the events that report changes. The constructor opens the lock, then the block, and
 * runs the callback last; the other methods count on m_bOpen to know that both exist. Signalling
 * and waiting share one map of open events under m_keptEventsMutex, but the blocking wait runs
 * outside it on shares of those events. Failures are recorded through Fail, so the code, the
 * thread's last error and the failed file change together.
 */
#include "common/SharedMemory.h"

#include "common/Utf8ToUtf16.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cstdarg>
#include <utility>

using platform::ERROR_INVALID_DATA;
using platform::ERROR_INVALID_NAME;
using platform::ERROR_INVALID_PARAMETER;
using platform::ERROR_OBJECT_NOT_FOUND;
using platform::WAIT_FAILED;
using platform::WAIT_OBJECT_0;
using platform::WAIT_TIMEOUT;
using shared_block::BlockLayout;

CSharedMemory::CSharedMemory(const std::string& blockName, DWORD size, OpenCallback callback, LogWriter log,
                             platform::WaitLimit waits)
    : m_waitLimit(waits), m_log(log) {
    Log(TRACE_DEBUG3, "%s: %s", "CSharedMemory ctor", blockName.c_str());
    std::string timedOutFile;
    m_pLock = platform::NamedLock::open(SharedMemoryLockName(blockName), &timedOutFile, m_waitLimit);
    if (!m_pLock) {
        // The object stays constructed but closed, so callers must look at IsOpen; a later
        // LockForOperation fails with ERROR_OBJECT_NOT_FOUND.
        Fail(platform::lastError(), std::move(timedOutFile));
        return;
    }
    LogNarrowed(SharedMemoryLockName(blockName), m_pLock->narrowedFrom());
    // OpenBlock's hold has ended when it returns, so the callback can run operations that take the
    // lock, which is not recursive.
    if (OpenBlock(blockName, size) && callback)
        callback(this);
}

bool CSharedMemory::OpenBlock(const std::string& blockName, DWORD size) {
    // Held until the size field is written, so another opener that takes the lock cannot read a
    // block that is created but not yet formatted.
    const platform::NamedLockHold hold(*m_pLock, m_waitLimit);
    if (!hold.held())
        return FailLock(blockName);
    // There is no block of no bytes to make.
    if (size == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    // The header is there even in a block smaller than it.
    std::string timedOutFile;
    // A size of 10 still maps a whole header, but 10 is what Format stores and GetSize reports.
    auto block = platform::NamedBlock::open(blockName, std::max<std::size_t>(size, shared_block::kHeaderSize),
                                            &timedOutFile, m_waitLimit);
    if (!block)
        return Fail(platform::lastError(), std::move(timedOutFile));
    LogNarrowed(blockName, block->narrowedFrom());
    const std::span<BYTE> bytes = block->bytes();
    // An existing block keeps its own size, which may be less than a header; the size field must
    // not be read before this check.
    if (bytes.size() < shared_block::kHeaderSize)
        return Fail(ERROR_INVALID_DATA);
    // Only the creator writes the size; a later opener must leave the stored one alone.
    m_bCreated = block->created() ? TRUE : FALSE;
    if (m_bCreated)
        BlockLayout::Format(bytes, size);
    // The stored size is shared data, so it is limited to the bytes mapped here: 4096 stored in a
    // view of 1024 gives 1024.
    m_dwSize = static_cast<DWORD>(std::min<std::size_t>(BlockLayout::StoredSize(bytes), bytes.size()));
    m_block = std::move(block);
    m_strName = blockName;
    // Set last, so a failure above leaves the object closed and without a block.
    m_bOpen = TRUE;
    return true;
}

void CSharedMemory::LogNarrowed(const std::string& objectName, mode_t narrowedFrom) const {
    if (narrowedFrom != 0)
        Log(TRACE_WARNING, "%s: the file of %s granted %04o; narrowed to %04o", "CSharedMemory ctor",
            objectName.c_str(), static_cast<unsigned>(narrowedFrom),
            static_cast<unsigned>(platform::kPrivateObjectMode));
}

// The file is replaced on each failure, by an empty string too, so it never outlives the failure
// it belongs to. The mutex guards only the string, as the code is atomic.
BOOL CSharedMemory::Fail(DWORD code, std::string failedFile) {
    {
        const std::lock_guard hold(m_failedFileMutex);
        m_strFailedFile = std::move(failedFile);
    }
    m_dwLastError = code;
    platform::setLastError(code);
    return FALSE;
}

BOOL CSharedMemory::FailLock(const std::string& blockName) {
    // Read first, before building the path can change the thread's last error. Only a timeout
    // names the lock's file.
    const DWORD code = platform::lastError();
    return Fail(code, code == platform::ERROR_TIMEOUT
                          ? platform::NamedLock::filePath(SharedMemoryLockName(blockName))
                          : std::string());
}

std::string CSharedMemory::GetFailedFile() const {
    const std::lock_guard hold(m_failedFileMutex);
    return m_strFailedFile;
}

DWORD CSharedMemory::FailWait(DWORD code, std::string failedFile) {
    Fail(code, std::move(failedFile));
    return WAIT_FAILED;
}

void CSharedMemory::Log(int level, const char* format, ...) const {
    // Returning here saves the formatting and avoids calling an empty std::function, which would
    // throw.
    if (m_log == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = platform::formatStringV(format, args);
    va_end(args);
    m_log(text, level);
}

// The hold passed in already has the lock, so the thread is recorded only once it is the holder.
CSharedMemory::OperationHold::OperationHold(platform::NamedLockHold hold,
                                            std::atomic<std::thread::id>& holder)
    : m_hold(std::move(hold)), m_holder(&holder) {
    holder.store(std::this_thread::get_id());
}

// The source loses its pointer, so its destructor does not clear the thread while the new object
// still holds the lock.
CSharedMemory::OperationHold::OperationHold(OperationHold&& other) noexcept
    : m_hold(std::move(other.m_hold)), m_holder(std::exchange(other.m_holder, nullptr)) {}

// Cleared before the lock is let go, so no other thread's hold is ever cleared.
CSharedMemory::OperationHold::~OperationHold() {
    // m_hold is a member and is destroyed after this body, which gives the order described above.
    if (m_holder != nullptr)
        m_holder->store(std::thread::id());
}

std::optional<CSharedMemory::OperationHold> CSharedMemory::LockForOperation() {
    // Must come before the lock is used, as m_pLock may be null in an object that failed to open.
    if (!m_bOpen) {
        Fail(ERROR_OBJECT_NOT_FOUND);
        return std::nullopt;
    }
    platform::NamedLockHold hold(*m_pLock, m_waitLimit);
    if (!hold.held()) {
        FailLock(m_strName);
        return std::nullopt;
    }
    return std::optional<OperationHold>(std::in_place, std::move(hold), m_lockHolder);
}

// Dereferences m_block, so it may be called only on an open object.
BlockLayout CSharedMemory::Layout() const {
    return BlockLayout(m_block->bytes(), m_dwSize);
}

std::optional<std::u16string> CSharedMemory::StoredName(const std::string& name) {
    auto units = Utf8ToUtf16(name);
    // Stored names end at the first zero unit, so "a\0b" would also be found as "a".
    if (!units || units->find(u'\0') != std::u16string::npos) {
        Fail(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    return units;
}

// The entry is an offset into the block and is good only while the lock is held: removing a value
// moves the ones behind it.
std::optional<shared_block::ValueEntry> CSharedMemory::FindValue(const std::string& name) {
    const auto stored = StoredName(name);
    if (!stored)
        return std::nullopt;
    const auto entry = Layout().Find(*stored).found;
    if (!entry)
        Fail(platform::ERROR_FILE_NOT_FOUND);
    return entry;
}

void CSharedMemory::SignalChange(SharedMemoryChange change, const char* operation,
                                 const std::string& valueName) {
    const SharedMemorySignals& signals = SignalsOf(change);
    if (signals.blockEvent)
        SignalEvent(operation, SharedMemoryBlockEventName(m_strName));
    if (!signals.valueEvent)
        return;
    const std::string eventName = SharedMemoryValueEventName(valueName);
    // The comparison is with the event's name, not the value's. Suppression leaves the block
    // event, signalled above, untouched.
    if (signals.suppressedValueEvent != nullptr && eventName == signals.suppressedValueEvent) {
        Log(TRACE_DEBUG3, "%s: %s SetEvent *** SUPPRESSED *** %s", operation, m_strName.c_str(),
            eventName.c_str());
        return;
    }
    SignalEvent(operation, eventName);
}

void CSharedMemory::SignalEvent(const char* operation, const std::string& eventName) {
    {
        // Covers the signal as well as the lookup, so ReleaseValueEvent cannot erase the entry in
        // between.
        const std::lock_guard hold(m_keptEventsMutex);
        // A signal that fails is not reported: nobody could be waiting on that event.
        if (KeptEvent* kept = KeptEventLocked(eventName))
            kept->event.signal();
    }
    Log(TRACE_DEBUG3, "%s: %s SetEvent %s", operation, m_strName.c_str(), eventName.c_str());
}

void CSharedMemory::ReleaseValueEvent(const std::string& valueName) {
    const std::lock_guard hold(m_keptEventsMutex);
    const auto found = m_keptEvents.find(SharedMemoryValueEventName(valueName));
    if (found == m_keptEvents.end() || found->second.waitedOn)
        return;
    // Must come before the erase, which destroys the event; KeptEventLocked restores this record
    // if the name is opened again.
    m_eventBaselines.remember(found->second.event);
    m_keptEvents.erase(found);
}

// Map nodes stay put when others are added, but the pointer is good only until the mutex is
// released, since an entry can then be erased. A failed open is not kept, so the next use tries
// again.
CSharedMemory::KeptEvent* CSharedMemory::KeptEventLocked(const std::string& eventName) {
    if (const auto found = m_keptEvents.find(eventName); found != m_keptEvents.end())
        return &found->second;
    auto event = platform::NamedEvent::open(eventName, m_waitLimit);
    if (!event)
        return nullptr;
    m_eventBaselines.restore(*event);
    return &m_keptEvents.emplace(eventName, KeptEvent{std::move(*event)}).first->second;
}

DWORD CSharedMemory::WaitForEvents(const std::vector<std::string>& eventNames, bool waitAll,
                                   DWORD timeoutMs) {
    // Each wait looks through shares of its own, starting from what this
    // object saw last, signals included; waits of other threads go on beside it.
    std::vector<platform::NamedEvent> looks;
    looks.reserve(eventNames.size());
    {
        const std::lock_guard hold(m_keptEventsMutex);
        for (const std::string& name : eventNames) {
            KeptEvent* kept = KeptEventLocked(name);
            if (!kept)
                return FailWait(platform::lastError(), platform::NamedEvent::filePath(name));
            // Set before the mutex is released: it stops ReleaseValueEvent from erasing the entry,
            // which the at() call after the wait needs to find.
            kept->waitedOn = true;
            looks.push_back(kept->event.share());
        }
    }
    // The pointers are taken once looks has stopped growing, so they stay valid through the wait.
    std::vector<platform::NamedEvent*> waited;
    for (platform::NamedEvent& look : looks)
        waited.push_back(&look);
    const DWORD result = platform::waitForEvents(waited, waitAll, timeoutMs);
    if (result == WAIT_FAILED)
        return FailWait(platform::lastError());
    // Nothing is caught up on a timeout, so when only some events of a waitAll changed, the next
    // wait still sees them.
    if (result == WAIT_TIMEOUT)
        return result;
    // Only what the wait reports has been looked at.
    const std::lock_guard hold(m_keptEventsMutex);
    // Without waitAll, a result of WAIT_OBJECT_0 + 1 catches up the second event alone; changes to
    // the others stay for later waits.
    for (std::size_t i = 0; i < looks.size(); ++i)
        if (waitAll || i == result - WAIT_OBJECT_0)
            m_keptEvents.at(eventNames[i]).event.catchUp(looks[i]);
    return result;
}

DWORD CSharedMemory::WaitForValueChange(const std::string& name, DWORD timeoutMs) {
    // A FALSE for whatever cause is reported as ERROR_FILE_NOT_FOUND, replacing the code stored
    // before.
    if (!ExistValue(name))
        return FailWait(platform::ERROR_FILE_NOT_FOUND);
    return WaitForEvents({SharedMemoryValueEventName(name)}, false, timeoutMs);
}

DWORD CSharedMemory::WaitForMultipleValuesChanges(const std::vector<std::string>& names, BOOL waitAll,
                                                  DWORD timeoutMs) {
    if (!m_bOpen)
        return FailWait(ERROR_OBJECT_NOT_FOUND);
    std::vector<std::string> eventNames;
    eventNames.reserve(names.size());
    for (const std::string& name : names)
        eventNames.push_back(SharedMemoryValueEventName(name));
    return WaitForEvents(eventNames, waitAll != FALSE, timeoutMs);
}

DWORD CSharedMemory::WaitForMemChange(DWORD timeoutMs) {
    // The event's name is built from m_strName, which is empty until the block is open.
    if (!m_bOpen)
        return FailWait(ERROR_OBJECT_NOT_FOUND);
    return WaitForEvents({SharedMemoryBlockEventName(m_strName)}, false, timeoutMs);
}

// A closed object records the error and still returns its member, here an empty name and in
// GetSize zero. Success does not clear an earlier error.
std::string CSharedMemory::GetName() {
    if (!m_bOpen)
        Fail(ERROR_OBJECT_NOT_FOUND);
    return m_strName;
}

DWORD CSharedMemory::GetSize() {
    if (!m_bOpen)
        Fail(ERROR_OBJECT_NOT_FOUND);
    return m_dwSize;
}
