/*
 * Walks and edits a table of values packed end to end behind a block header, each entry a fixed
 * header followed by its data. No index exists, so entries are reached by stepping from the first
 * one, and EntryFrom checks each step against the block's bounds. Append and Remove rely on a
 * TableScan from Find, which must describe the table as it still is. Nothing here takes a lock or
 * checks for free room; callers must do both.
 */
#include "common/SharedMemoryLayout.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace shared_block {
namespace {

char16_t NameUnit(const BYTE* field, std::size_t i) {
    return static_cast<char16_t>(ReadLe16({field, kNameFieldSize}, 2 * i));
}

void WriteName(BYTE* field, std::u16string_view name) {
    // Clears old bytes and supplies the terminator, which the loop's limit of kMaxNameUnits leaves
    // in place.
    std::memset(field, 0, kNameFieldSize);
    for (std::size_t i = 0; i < name.size() && i < kMaxNameUnits; ++i)
        PutLe16({field, kNameFieldSize}, 2 * i, name[i]);
}

} // namespace

DWORD ReadLe32(const BYTE* at) {
    // The leading :: selects the global function that takes a span; the one in this namespace
    // would hide it.
    return ::ReadLe32({at, sizeof(DWORD)}, 0);
}

void WriteLe32(BYTE* at, DWORD value) {
    PutLe32({at, sizeof(DWORD)}, 0, value);
}

// The view never drops below a header, so the count can be read even for a size of 10. The bytes
// passed in must hold at least that much.
BlockLayout::BlockLayout(std::span<BYTE> bytes, DWORD size)
    : m_bytes(bytes.first(std::max<std::size_t>(kHeaderSize, std::min<std::size_t>(bytes.size(), size)))) {}

void BlockLayout::Format(std::span<BYTE> bytes, DWORD size) {
    // Only the size is written; an empty table depends on the count bytes being zero already.
    WriteLe32(bytes.data() + kSizeOffset, size);
}

DWORD BlockLayout::StoredSize(std::span<const BYTE> bytes) {
    return ReadLe32(bytes.data() + kSizeOffset);
}

std::optional<ValueEntry> BlockLayout::EntryFrom(DWORD index, std::size_t offset) const {
    // The subtraction cannot wrap, as the offset is either kHeaderSize or the end of an entry
    // already checked.
    if (index >= Count() || m_bytes.size() - offset < kEntryHeaderSize)
        return std::nullopt;
    const ValueEntry entry{index, offset, ReadLe32(m_bytes.data() + offset + kLengthOffset)};
    // Compared by subtraction, so a huge stored length cannot overflow a sum. With 100 bytes left,
    // a length of 200 ends the walk as the table's end would.
    if (m_bytes.size() - entry.DataOffset() < entry.length)
        return std::nullopt;
    return entry;
}

TableScan BlockLayout::Find(std::u16string_view name) const {
    TableScan scan{std::nullopt, kHeaderSize};
    // The walk goes on after a match, because usedSize must reach the last entry; of duplicates,
    // the first one counts.
    for (auto entry = EntryFrom(0, kHeaderSize); entry; entry = EntryFrom(entry->index + 1, entry->End())) {
        if (!scan.found && NameMatches(*entry, name))
            scan.found = entry;
        scan.usedSize = entry->End();
    }
    return scan;
}

std::optional<ValueEntry> BlockLayout::EntryAt(DWORD index) const {
    for (auto entry = EntryFrom(0, kHeaderSize); entry; entry = EntryFrom(entry->index + 1, entry->End()))
        if (entry->index == index)
            return entry;
    return std::nullopt;
}

// Compared in place; a field without its terminator matches no name.
bool BlockLayout::NameMatches(const ValueEntry& entry, std::u16string_view name) const {
    // Also keeps the terminator read below inside the name field.
    if (name.size() > kMaxNameUnits)
        return false;
    const BYTE* field = m_bytes.data() + entry.offset;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (NameUnit(field, i) != name[i])
            return false;
    // Without this, "AB" would match a stored "ABC".
    return NameUnit(field, name.size()) == u'\0';
}

std::span<BYTE> BlockLayout::Data(const ValueEntry& entry) const {
    return m_bytes.subspan(entry.DataOffset(), entry.length);
}

std::span<const BYTE> BlockLayout::EntryHeader(const ValueEntry& entry) const {
    return m_bytes.subspan(entry.offset, kEntryHeaderSize);
}

std::span<BYTE> BlockLayout::RawArea() const {
    return m_bytes.size() > kHeaderSize ? m_bytes.subspan(kHeaderSize) : std::span<BYTE>();
}

// The caller must have made sure that an entry header and length bytes fit after usedSize.
void BlockLayout::Append(const TableScan& scan, std::u16string_view name, DWORD length, const BYTE* data) {
    BYTE* entry = m_bytes.data() + scan.usedSize;
    WriteName(entry, name);
    WriteLe32(entry + kLengthOffset, length);
    if (data)
        std::memcpy(entry + kEntryHeaderSize, data, length);
    else
        std::memset(entry + kEntryHeaderSize, 0, length);
    // Raised last, when the entry it counts is complete.
    WriteLe32(m_bytes.data() + kCountOffset, Count() + 1);
}

// Requires scan.found to be set. With an entry from 100 to 200 and usedSize 500, 300 bytes move
// down to 100, and bytes 400 to 499 are zeroed.
void BlockLayout::Remove(const TableScan& scan) {
    const ValueEntry& gone = *scan.found;
    const std::size_t removed = gone.End() - gone.offset;
    BYTE* start = m_bytes.data() + gone.offset;
    // The two ranges can overlap, which memcpy would not allow.
    std::memmove(start, start + removed, scan.usedSize - gone.End());
    std::memset(m_bytes.data() + scan.usedSize - removed, 0, removed);
    WriteLe32(m_bytes.data() + kCountOffset, Count() - 1);
}

} // namespace shared_block
