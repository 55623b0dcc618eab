#pragma once
// Batched requests: one compressed REQ_BATCH_COMMAND frame carrying several
// requests, answered with one acknowledgement byte per request.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <span>
#include <vector>

// Sends a built batch frame and collects the n acknowledgement bytes; good
// counts those equal to the device type's acknowledgement.
bool SendBatchCommandAndWaitForAcks(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context,
                                    DWORD requestCount, std::vector<BYTE>& acks, DWORD& good);

// Collects request items into the bytes of a batch.
class RequestBatch {
public:
    explicit RequestBatch(size_t capacity) : m_capacity(capacity) {}

    // Appends code and bytes (and their checksum when asked). Refused when it
    // would reach the capacity, or when an item of that code beginning the
    // same way is already in.
    bool AddItem(BYTE code, std::span<const BYTE> bytes, bool withChecksum);
    // Keeps only the items whose acknowledgement differs from the given value.
    void RemoveAcknowledged(std::span<const BYTE> acks, BYTE acknowledged);
    // Size-query pattern: a buffer too small gets only the size.
    bool CopyOut(BYTE* buffer, DWORD& length) const;

    [[nodiscard]] size_t ItemCount() const { return m_items.size(); }
    [[nodiscard]] const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    struct Item {
        BYTE code;
        std::vector<BYTE> bytes;
    };
    void Rebuild();

    size_t m_capacity;
    std::vector<BYTE> m_bytes;
    std::vector<Item> m_items;
};
