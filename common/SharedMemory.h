#pragma once
// Named values that the programs of the suite share in a named block of
// shared memory. Every operation holds the block's named lock from its first
// check to its end; changes signal named events that other processes wait on.
// Kernel objects of a block B: the block B, the lock B + "_Sync", the block
// event B + "_Event", and for each value V the event V + "_Event".

#include "common/SharedMemoryLayout.h"
#include "common/SharedMemorySignals.h"
#include "common/Utility.h"
#include "platform/WinTypes.h"
#include "platform/sync/EventBaselines.h"
#include "platform/sync/NamedBlock.h"
#include "platform/sync/NamedLock.h"
#include "platform/sync/ObjectSecurity.h"
#include "platform/sync/WaitTimeout.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The name and length fields of one value, as GetValueInfo copies them.
struct SharedValueInfo {
    char16_t szName[shared_block::kNameUnits];
    DWORD dwLength;
};
static_assert(sizeof(SharedValueInfo) == shared_block::kEntryHeaderSize);

class CSharedMemory {
public:
    // Called once the block is open, while the lock is not held.
    using OpenCallback = void (*)(CSharedMemory* memory);
    // Where the store's log lines go; null for a store that writes none.
    using LogWriter = std::function<int(const std::string& text, int level)>;
    // The suite's log, where a store writes by default.
    static constexpr int (*kSuiteLog)(const std::string&, int) = &LogMessage;

    // Creates or opens the block; usable when IsOpen. A later opener gets the
    // creator's size, whatever size it names. Every wait of this object for
    // another process (the lock, the guards of its named objects) lasts at
    // most the limit: 10 s each by default, or one deadline for an object
    // that serves one request. A stopped or hung holder then costs the
    // operation a failure with ERROR_TIMEOUT.
    CSharedMemory(const std::string& blockName, DWORD size, OpenCallback callback = nullptr,
                  LogWriter log = kSuiteLog, platform::WaitLimit waits = platform::kObjectGuardWaitMs);
    ~CSharedMemory() = default;
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;

    // Value names are UTF-8 text of at most 39 UTF-16 units, compared exactly.
    // Without data the new value is zero.
    BOOL AddValue(const std::string& name, DWORD length, const void* data);
    BOOL AddDwordValue(const std::string& name, DWORD value);
    // Clears the stored bytes, then copies length bytes to their start; the stored length stays.
    BOOL SetValue(const std::string& name, const void* data, DWORD length);
    BOOL SetDwordValue(const std::string& name, DWORD value);
    // length: in the buffer's size, out the stored length. Without a buffer
    // it only gives the length.
    [[nodiscard]] BOOL GetValue(const std::string& name, void* buffer, DWORD& length);
    // A value of up to 4 bytes read into a zeroed 4-byte buffer, else the default.
    [[nodiscard]] DWORD GetDwordValue(const std::string& name, DWORD defaultValue);
    BOOL DeleteValue(const std::string& name);
    [[nodiscard]] BOOL ExistValue(const std::string& name);
    [[nodiscard]] DWORD GetValueCount();
    [[nodiscard]] BOOL GetValueInfo(DWORD index, SharedValueInfo& info);
    // The value's data inside this process's view of the block, or null.
    [[nodiscard]] void* GetValueAddress(const std::string& name);

    // On 4-byte values, in 32-bit two's complement that wraps.
    BOOL InterlockedIncrement(const std::string& name, LONG* newValue = nullptr);
    BOOL InterlockedDecrement(const std::string& name, LONG* newValue = nullptr);
    BOOL InterlockedExchange(const std::string& name, LONG value, LONG* oldValue = nullptr);
    // Replaces when the value equals the comparand; always gives the old value.
    BOOL InterlockedCompareExchange(const std::string& name, LONG exchange, LONG comparand,
                                    LONG* oldValue = nullptr);
    BOOL InterlockedExchangeAdd(const std::string& name, LONG addend, LONG* oldValue = nullptr);

    // The raw area of a block without values: offsets count from the end of the header.
    BOOL Write(const void* data, DWORD length, DWORD offset);
    [[nodiscard]] BOOL Read(void* buffer, DWORD length, DWORD offset);

    // Each returns WAIT_OBJECT_0 + the index of a changed event, WAIT_TIMEOUT
    // or WAIT_FAILED. A wait returns on changes made since this object last
    // looked at the event (by waiting on it or signalling it), or since the
    // wait opened it.
    [[nodiscard]] DWORD WaitForValueChange(const std::string& name, DWORD timeoutMs);
    // The values need not exist; at most 64 names.
    [[nodiscard]] DWORD WaitForMultipleValuesChanges(const std::vector<std::string>& names, BOOL waitAll,
                                                     DWORD timeoutMs);
    [[nodiscard]] DWORD WaitForMemChange(DWORD timeoutMs);

    [[nodiscard]] std::string GetName();
    [[nodiscard]] DWORD GetLastError() const { return m_dwLastError; }
    // Where the last failure was a wait that ran out or an event a wait could
    // not open: the file of that object of the store, else empty.
    [[nodiscard]] std::string GetFailedFile() const;
    [[nodiscard]] DWORD GetSize();
    [[nodiscard]] BOOL IsCreated() const { return m_bCreated; }
    [[nodiscard]] BOOL IsOpen() const { return m_bOpen; }

    // The owner and mode of the block's file (mapping) and of the lock's file
    // (sync). They stay private to the user: a setting that would open them to
    // anybody else is refused with 87.
    BOOL SetMappingSecurity(const platform::ObjectSecurity& security);
    [[nodiscard]] BOOL GetMappingSecurity(platform::ObjectSecurity& security);
    BOOL SetSyncSecurity(const platform::ObjectSecurity& security);
    [[nodiscard]] BOOL GetSyncSecurity(platform::ObjectSecurity& security);

private:
    enum class InterlockedGives { NewValue, OldValue };

    // One operation's hold of the block's lock; while it lasts, this object
    // knows which thread holds it.
    class OperationHold {
    public:
        OperationHold(platform::NamedLockHold hold, std::atomic<std::thread::id>& holder);
        ~OperationHold();
        OperationHold(OperationHold&& other) noexcept;
        OperationHold& operator=(OperationHold&&) = delete;
        OperationHold(const OperationHold&) = delete;
        OperationHold& operator=(const OperationHold&) = delete;

    private:
        platform::NamedLockHold m_hold;
        std::atomic<std::thread::id>* m_holder;
    };

    bool OpenBlock(const std::string& blockName, DWORD size);
    // Says that an object's file granted others more than it may, and was narrowed.
    void LogNarrowed(const std::string& objectName, mode_t narrowedFrom) const;
    // Stores the code here and as the thread's last error, with the file of
    // the object that failed where it is known; FALSE.
    BOOL Fail(DWORD code, std::string failedFile = {});
    // The same for a hold of the lock that was not had.
    BOOL FailLock(const std::string& blockName);
    // The same for a wait; WAIT_FAILED.
    DWORD FailWait(DWORD code, std::string failedFile = {});
    void Log(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // The block's lock for one operation; nothing, with the error stored, when
    // the object is not open or the lock cannot be had.
    [[nodiscard]] std::optional<OperationHold> LockForOperation();
    // True while this thread's own operation on this object holds the lock:
    // the lock is not recursive, so waiting for it would never end.
    [[nodiscard]] bool HeldByThisThread() const { return m_lockHolder.load() == std::this_thread::get_id(); }
    [[nodiscard]] shared_block::BlockLayout Layout() const;
    // The name as the block keeps it; fails with 123 for text that is not
    // UTF-8 or holds a zero character.
    [[nodiscard]] std::optional<std::u16string> StoredName(const std::string& name);
    // Looks a value up while the lock is held; fails with 2 when it is absent.
    [[nodiscard]] std::optional<shared_block::ValueEntry> FindValue(const std::string& name);
    [[nodiscard]] BOOL CheckRawRange(const void* bytes, DWORD length, DWORD offset);

    template <typename Compute>
    BOOL ApplyInterlocked(const char* operation, const std::string& name, InterlockedGives gives,
                          LONG* result, Compute compute);

    void SignalChange(SharedMemoryChange change, const char* operation, const std::string& valueName);
    void SignalEvent(const char* operation, const std::string& eventName);
    // Lets go of a deleted value's event, unless a wait of this object uses it.
    void ReleaseValueEvent(const std::string& valueName);
    [[nodiscard]] DWORD WaitForEvents(const std::vector<std::string>& eventNames, bool waitAll,
                                      DWORD timeoutMs);

    struct KeptEvent {
        platform::NamedEvent event;
        // A wait used it: kept while this object lives, as the value may come and go.
        bool waitedOn = false;
    };
    // The event as this object keeps it, opened at first use; null with the
    // last error set. Only while m_keptEventsMutex is held.
    [[nodiscard]] KeptEvent* KeptEventLocked(const std::string& eventName);

    std::string m_strName;
    std::atomic<DWORD> m_dwLastError{0};
    mutable std::mutex m_failedFileMutex;
    std::string m_strFailedFile;
    platform::WaitLimit m_waitLimit;
    std::unique_ptr<platform::NamedLock> m_pLock;
    // The thread whose operation holds the lock; no thread between operations.
    std::atomic<std::thread::id> m_lockHolder{};
    BOOL m_bCreated = TRUE;
    BOOL m_bOpen = FALSE;
    DWORD m_dwSize = 0;
    std::optional<platform::NamedBlock> m_block;
    // What this object saw of the events it has let go of.
    platform::EventBaselines m_eventBaselines;
    // The events this object signals or waits on stay open, so that a change
    // costs no opening and a change made between two of its waits is not lost
    // with the event. The mutex guards the map only, never a wait.
    std::mutex m_keptEventsMutex;
    std::map<std::string, KeptEvent, std::less<>> m_keptEvents;
    LogWriter m_log;
};
