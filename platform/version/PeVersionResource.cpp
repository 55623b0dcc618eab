/*
 * Walks a PE image by file offset, from the DOS header over the section table and down the
 * resource tree to the version block, without loading the image. ImageResources knows the
 * structure and fetches its fields through ImageReader, whose failure is lasting: after one failed
 * read, further fields come back as zero, so the walk can check ok() once after several reads.
 * readVersionResource turns the outcome into an error code and the block's bytes; fixedFileVersion
 * then works on those bytes alone.
 */
#include "platform/version/PeVersionResource.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Offsets of the PE format's headers and tables.
namespace pe {
constexpr std::uint16_t kDosMagic = 0x5A4D; // "MZ"
// The field here holds the file offset of the PE signature.
constexpr std::uint64_t kNewHeaderOffset = 0x3C;
constexpr std::uint32_t kSignature = 0x00004550; // "PE\0\0"
constexpr std::uint64_t kFileHeaderSize = 20;
constexpr std::uint64_t kSectionCountOffset = 2;
constexpr std::uint64_t kOptionalHeaderSizeOffset = 16;
constexpr std::uint16_t kMagic32 = 0x10B;
constexpr std::uint16_t kMagic64 = 0x20B;
// Within the optional header: the number of data directories and the first one.
constexpr std::uint64_t kDirectoryCount32 = 92, kDirectories32 = 96;
constexpr std::uint64_t kDirectoryCount64 = 108, kDirectories64 = 112;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint64_t kSectionSize = 40;
constexpr std::uint64_t kSectionAddress = 12, kSectionRawSize = 16, kSectionRawData = 20;
// Resource directories: a 16-byte table header, then 8-byte entries.
constexpr std::uint64_t kNamedEntryCount = 12, kIdEntryCount = 14, kEntriesStart = 16, kEntrySize = 8;
// Set in an entry's data field when it leads to another table; the other bits are then that
// table's offset from the root.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;
constexpr std::uint32_t kVersionType = 16;        // RT_VERSION
constexpr std::uint32_t kMaxVersionSize = 0xFFFF; // its length field has 16 bits
} // namespace pe

// VS_VERSIONINFO: lengths, type, the key L"VS_VERSION_INFO", then the fixed part.
namespace version_block {
constexpr std::size_t kValueLengthOffset = 2;
// Three 16-bit fields take 6 bytes and the key with its terminator 32; the resulting 38 is padded
// to a multiple of four.
constexpr std::size_t kFixedPartOffset = 40;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedSize = 52;
// The more significant half of the file version; the other half follows 4 bytes later.
constexpr std::size_t kFileVersionOffset = 8;
} // namespace version_block

// Starts at the last byte, the most significant: 4D 5A gives 0x5A4D. The width may be at most 4,
// or high bytes are shifted out.
std::uint32_t le(const BYTE* bytes, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Reads little-endian fields of a file by offset; any short read marks it broken.
class ImageReader {
public:
    explicit ImageReader(int fd) : m_fd(fd) {}
    [[nodiscard]] std::uint32_t u16(std::uint64_t offset) { return field(offset, 2); }
    [[nodiscard]] std::uint32_t u32(std::uint64_t offset) { return field(offset, 4); }
    // Reads as many bytes as out already holds, so the caller sizes it first.
    [[nodiscard]] bool bytes(std::uint64_t offset, std::vector<BYTE>& out) {
        m_ok = m_ok && readAt(offset, out.data(), out.size());
        return m_ok;
    }
    [[nodiscard]] bool ok() const { return m_ok; }
    // Stays 0 when a read merely came up short at the end of the file; only a failed system call
    // sets it.
    [[nodiscard]] int readError() const { return m_errno; }

private:
    std::uint32_t field(std::uint64_t offset, int width) {
        BYTE buffer[4] = {};
        m_ok = m_ok && readAt(offset, buffer, static_cast<std::size_t>(width));
        // Zero stands for a failed read as well as a real zero, so where zero would be plausible
        // the caller has to ask ok().
        return m_ok ? le(buffer, width) : 0;
    }
    bool readAt(std::uint64_t offset, BYTE* out, std::size_t length) {
        // pread takes its own offset and leaves the file position alone, so the fields can be read
        // in any order.
        const ssize_t got = ::pread(m_fd, out, length, static_cast<off_t>(offset));
        if (got < 0)
            m_errno = errno;
        return got == static_cast<ssize_t>(length);
    }

    int m_fd;
    bool m_ok = true;
    int m_errno = 0;
};

// Where a section lies in the loaded image (address) and in the file (rawData), with the number of
// bytes the file holds of it.
struct Section {
    std::uint32_t address, rawSize, rawData;
};

class ImageResources {
public:
    // Keeps a reference, so the reader must outlive this object; the caller also asks the reader
    // afterwards why a walk failed.
    explicit ImageResources(ImageReader& reader) : m_reader(reader) {}

    // The file offset and size of the first version resource.
    [[nodiscard]] std::optional<std::pair<std::uint64_t, std::uint32_t>> versionData() {
        if (!readHeaders())
            return std::nullopt;
        const auto root = fileOffset(m_resourceRva);
        if (!root)
            return std::nullopt;
        m_root = *root;
        // Type, then name, then language: the first name and language will do.
        auto entry = findEntry(0, pe::kVersionType);
        // Goes down at most two levels below the type entry, and stops early at an entry that
        // already leads to data.
        for (int level = 0; level < 2 && entry && (*entry & pe::kSubdirectoryBit); ++level)
            entry = findEntry(*entry & ~pe::kSubdirectoryBit, std::nullopt);
        // A subdirectory still standing here means a tree deeper than the three expected levels.
        if (!entry || (*entry & pe::kSubdirectoryBit))
            return std::nullopt;
        // The entry now gives the offset of a data record, counted from the root. The address
        // inside that record is relative to the image instead, so it has to go through the section
        // table.
        const std::uint32_t dataRva = m_reader.u32(m_root + *entry);
        const std::uint32_t size = m_reader.u32(m_root + *entry + 4);
        const auto data = fileOffset(dataRva);
        // After a failed read, address and size are zeros and must not be taken for real values.
        if (!m_reader.ok() || !data || size == 0)
            return std::nullopt;
        // Bounds the buffer the caller allocates: a stated size of 70000 becomes 65535.
        return std::make_pair(*data, std::min(size, pe::kMaxVersionSize));
    }

private:
    bool readHeaders() {
        // A file too short for these two bytes reads as zero and fails here like any other file
        // that is no PE image.
        if (m_reader.u16(0) != pe::kDosMagic)
            return false;
        const std::uint64_t header = m_reader.u32(pe::kNewHeaderOffset);
        if (m_reader.u32(header) != pe::kSignature)
            return false;
        const std::uint64_t fileHeader = header + 4;
        const std::uint32_t sectionCount = m_reader.u16(fileHeader + pe::kSectionCountOffset);
        const std::uint32_t optionalSize = m_reader.u16(fileHeader + pe::kOptionalHeaderSizeOffset);
        const std::uint64_t optional = fileHeader + pe::kFileHeaderSize;
        const std::uint32_t magic = m_reader.u16(optional);
        if (magic != pe::kMagic32 && magic != pe::kMagic64)
            return false;
        // The two header formats place the directory fields 16 bytes apart, so this choice governs
        // both offsets below.
        const bool is64 = magic == pe::kMagic64;
        const std::uint32_t directoryCount =
            m_reader.u32(optional + (is64 ? pe::kDirectoryCount64 : pe::kDirectoryCount32));
        // The directory at index 2 exists only if the count is at least 3.
        if (!m_reader.ok() || directoryCount <= pe::kResourceDirectory)
            return false;
        // Each directory takes 8 bytes and begins with its address: for the 32-bit format, 96 + 8
        // * 2 puts this one at 112.
        m_resourceRva = m_reader.u32(optional + (is64 ? pe::kDirectories64 : pe::kDirectories32) +
                                     8 * pe::kResourceDirectory);
        for (std::uint32_t i = 0; i < sectionCount && m_reader.ok(); ++i) {
            // The section table begins where the optional header ends, by the size the file itself
            // states.
            const std::uint64_t at = optional + optionalSize + i * pe::kSectionSize;
            m_sections.push_back({m_reader.u32(at + pe::kSectionAddress),
                                  m_reader.u32(at + pe::kSectionRawSize),
                                  m_reader.u32(at + pe::kSectionRawData)});
        }
        // An address of zero means that the image has no resources.
        return m_reader.ok() && m_resourceRva != 0;
    }

    [[nodiscard]] std::optional<std::uint64_t> fileOffset(std::uint32_t rva) const {
        for (const Section& s : m_sections) {
            // Only bytes the file holds can be read; the rest of the section is zeros in memory.
            if (rva >= s.address && rva - s.address < s.rawSize)
                return static_cast<std::uint64_t>(s.rawData) + (rva - s.address);
        }
        return std::nullopt;
    }

    // The data field of the entry with the id in the table at the offset
    // (from the root), or of its first entry when no id is asked for.
    [[nodiscard]] std::optional<std::uint32_t> findEntry(std::uint64_t table,
                                                         std::optional<std::uint32_t> id) {
        // Named entries come first in a table and those with ids follow, so an index below this
        // count is a named entry.
        const std::uint32_t named = m_reader.u16(m_root + table + pe::kNamedEntryCount);
        const std::uint32_t ids = m_reader.u16(m_root + table + pe::kIdEntryCount);
        for (std::uint32_t i = 0; i < named + ids && m_reader.ok(); ++i) {
            const std::uint64_t entry = m_root + table + pe::kEntriesStart + i * pe::kEntrySize;
            const std::uint32_t nameOrId = m_reader.u32(entry);
            // A named entry holds the offset of its name in this field, which could equal the
            // wanted id by chance; hence the test of the index.
            if (!id || (i >= named && nameOrId == *id))
                return m_reader.ok() ? std::optional(m_reader.u32(entry + 4)) : std::nullopt;
        }
        return std::nullopt;
    }

    ImageReader& m_reader;
    std::vector<Section> m_sections;
    std::uint32_t m_resourceRva = 0;
    // File offset of the resource tree's root table; set before the first findEntry call, which
    // adds it to each table offset.
    std::uint64_t m_root = 0;
};

} // namespace

VersionResource readVersionResource(const std::string& path) {
    VersionResource result;
    // Not blocking: a pipe or device named like a driver file must not hang the caller.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0) {
        result.error = errorFromErrno(errno);
        return result;
    }
    // The answer from here on, unless a read fails with a system error or the block is found.
    result.error = ERROR_RESOURCE_DATA_NOT_FOUND;
    if (!S_ISREG(info.st_mode))
        return result;
    ImageReader reader(fd.get());
    const auto data = ImageResources(reader).versionData();
    // Checked before the missing data, so that a disk error is not reported as a file without a
    // version.
    if (reader.readError() != 0) {
        result.error = errorFromErrno(reader.readError());
        return result;
    }
    if (!data)
        return result;
    result.bytes.resize(data->second);
    if (reader.bytes(data->first, result.bytes)) {
        result.error = ERROR_SUCCESS;
        return result;
    }
    result.bytes.clear();
    // A block cut off by the end of the file leaves error at ERROR_SUCCESS, so callers must look
    // at this flag as well as at error.
    result.unreadable = true;
    result.error = reader.readError() != 0 ? errorFromErrno(reader.readError()) : DWORD{ERROR_SUCCESS};
    return result;
}

std::optional<FixedFileVersion> fixedFileVersion(std::span<const BYTE> resource) {
    using namespace version_block;
    // Takes at least 40 + 52 = 92 bytes. The size is tested first because the length field is read
    // from the same bytes.
    if (resource.size() < kFixedPartOffset + kFixedSize || le(&resource[kValueLengthOffset], 2) < kFixedSize)
        return std::nullopt;
    const BYTE* fixed = &resource[kFixedPartOffset];
    if (le(fixed, 4) != kFixedSignature)
        return std::nullopt;
    return FixedFileVersion{le(fixed + kFileVersionOffset, 4), le(fixed + kFileVersionOffset + 4, 4)};
}

} // namespace platform
