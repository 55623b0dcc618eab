#pragma once
// The byte layout of a shared-memory block of named values. Little-endian,
// no alignment:
//   block: value count (4), block size (4), the entries packed in the order
//          they were added, zero bytes to the end;
//   entry: name (40 UTF-16 units, zero-terminated and zero-filled), data
//          length L (4), L data bytes.
// While the count is 0, everything after the header is one raw area.

#include "platform/WinTypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shared_block {

inline constexpr std::size_t kCountOffset = 0;
inline constexpr std::size_t kSizeOffset = 4;
inline constexpr std::size_t kHeaderSize = 8;

inline constexpr std::size_t kNameUnits = 40;
inline constexpr std::size_t kNameFieldSize = kNameUnits * 2;
inline constexpr std::size_t kLengthOffset = kNameFieldSize;
inline constexpr std::size_t kEntryHeaderSize = kNameFieldSize + 4;
// The longest name, leaving room for its terminator.
inline constexpr std::size_t kMaxNameUnits = kNameUnits - 1;

[[nodiscard]] DWORD ReadLe32(const BYTE* at);
void WriteLe32(BYTE* at, DWORD value);

struct ValueEntry {
    DWORD index;        // first = 0
    std::size_t offset; // of the entry from the start of the block
    DWORD length;       // of its data

    [[nodiscard]] std::size_t DataOffset() const { return offset + kEntryHeaderSize; }
    [[nodiscard]] std::size_t End() const { return DataOffset() + length; }
};

struct TableScan {
    std::optional<ValueEntry> found;
    // 8 + the sum of (84 + L) over the entries.
    std::size_t usedSize;
};

// A view of one block. The table is only ever read as far as its entries lie
// wholly inside the block, whatever the header claims.
class BlockLayout {
public:
    // `bytes` holds at least the header; `size` is the block size the store uses.
    BlockLayout(std::span<BYTE> bytes, DWORD size);

    // Writes a new block's size field.
    static void Format(std::span<BYTE> bytes, DWORD size);
    [[nodiscard]] static DWORD StoredSize(std::span<const BYTE> bytes);

    [[nodiscard]] DWORD Count() const { return ReadLe32(m_bytes.data() + kCountOffset); }
    [[nodiscard]] TableScan Find(std::u16string_view name) const;
    [[nodiscard]] std::optional<ValueEntry> EntryAt(DWORD index) const;

    [[nodiscard]] std::span<BYTE> Data(const ValueEntry& entry) const;
    // The first 84 bytes of an entry: its name and length fields.
    [[nodiscard]] std::span<const BYTE> EntryHeader(const ValueEntry& entry) const;
    // From the end of the header to the end of the block; empty for a block
    // smaller than the header.
    [[nodiscard]] std::span<BYTE> RawArea() const;

    // Appends an entry at the end of the used area; the caller made sure it
    // fits. Without data the value is zero.
    void Append(const TableScan& scan, std::u16string_view name, DWORD length, const BYTE* data);
    // Moves the entries after this one down over it and clears the bytes freed.
    void Remove(const TableScan& scan);

private:
    [[nodiscard]] std::optional<ValueEntry> EntryFrom(DWORD index, std::size_t offset) const;
    [[nodiscard]] bool NameMatches(const ValueEntry& entry, std::u16string_view name) const;

    std::span<BYTE> m_bytes;
};

} // namespace shared_block
