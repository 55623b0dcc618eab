/*
 * Builds the bytes of a minimal Windows PE image in a string: headers first, then one .rsrc
 * section at file offset 0x200. Numbers go through put, which writes them at an absolute offset in
 * little-endian order and lengthens the string where needed. buildPeImage needs the length of the
 * version block before it can fill in the sizes of the section.
 */
#include "tests/tools/PeImageBuilder.h"

namespace testing_support {
namespace {

constexpr std::uint32_t kHeaderOffset = 64;
constexpr std::uint32_t kRawData = 0x200;
constexpr std::uint32_t kSectionRva = 0x1000;
// Set in an entry's target when it leads to another table; 0x48 goes without it, as it is the data
// entry.
constexpr std::uint32_t kSubdirectory = 0x80000000;

void put(std::string& image, std::size_t at, std::uint64_t value, int width) {
    if (image.size() < at + width)
        image.resize(at + width, '\0');
    for (int i = 0; i < width; ++i)
        image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A resource directory table with one id entry, at an offset from the section start.
void putDirectory(std::string& image, std::uint32_t at, std::uint32_t id, std::uint32_t target) {
    // The table header takes 16 bytes, with its count of id entries at 14, and the entry 8 more,
    // so one table fills 0x18 bytes.
    put(image, kRawData + at + 14, 1, 2);
    put(image, kRawData + at + 16, id, 4);
    put(image, kRawData + at + 20, target, 4);
}

std::uint32_t putVersionBlock(std::string& image, std::uint32_t at, const PeImageShape& shape) {
    const std::u16string key = u"VS_VERSION_INFO";
    const std::uint32_t fixedSize = shape.hasFixedPart ? 52 : 0;
    // The 6-byte header, 15 UTF-16 characters and their terminator end at 38, padded to 40, where
    // the fixed part starts; with it the length is 92.
    const std::uint32_t length = 40 + fixedSize;
    put(image, kRawData + at, length, 2);
    put(image, kRawData + at + 2, fixedSize, 2);
    for (std::size_t i = 0; i < key.size(); ++i)
        put(image, kRawData + at + 6 + 2 * i, key[i], 2);
    if (shape.hasFixedPart) {
        put(image, kRawData + at + 40, 0xFEEF04BD, 4);
        put(image, kRawData + at + 44, 0x00010000, 4);
        put(image, kRawData + at + 48, shape.fileVersionMs, 4);
        put(image, kRawData + at + 52, shape.fileVersionLs, 4);
    }
    return length;
}

} // namespace

std::string buildPeImage(const PeImageShape& shape) {
    std::string image(kRawData, '\0');
    put(image, 0, 0x5A4D, 2);
    put(image, 0x3C, kHeaderOffset, 4);
    put(image, kHeaderOffset, 0x00004550, 4);
    const std::uint32_t optionalSize = shape.is64 ? 240 : 224;
    put(image, kHeaderOffset + 4, shape.is64 ? 0x8664 : 0x14C, 2);
    put(image, kHeaderOffset + 6, 1, 2);
    put(image, kHeaderOffset + 20, optionalSize, 2);
    const std::uint32_t optional = kHeaderOffset + 24;
    put(image, optional, shape.is64 ? 0x20B : 0x10B, 2);
    put(image, optional + (shape.is64 ? 108 : 92), 16, 4);

    // Type, name and language tables, the data entry, then the version block.
    putDirectory(image, 0x00, shape.hasVersion ? 16 : 3, kSubdirectory | 0x18);
    putDirectory(image, 0x18, 1, kSubdirectory | 0x30);
    putDirectory(image, 0x30, 0x409, 0x48);
    const std::uint32_t blockLength = putVersionBlock(image, 0x58, shape);
    // The data entry holds an RVA, 0x1058, while the table targets are offsets from the section
    // start.
    put(image, kRawData + 0x48, kSectionRva + 0x58, 4);
    put(image, kRawData + 0x4C, blockLength, 4);
    const std::uint32_t sectionSize = 0x58 + blockLength;

    const std::uint32_t directories = optional + (shape.is64 ? 112 : 96);
    put(image, directories + 16, kSectionRva, 4);
    put(image, directories + 20, sectionSize, 4);
    const std::uint32_t section = optional + optionalSize;
    image.replace(section, 5, ".rsrc");
    put(image, section + 8, sectionSize, 4);
    put(image, section + 12, kSectionRva, 4);
    put(image, section + 16, sectionSize, 4);
    put(image, section + 20, kRawData, 4);
    // Without the fixed part the last write ends at 36 of the block's 40 bytes, so the rest is
    // filled with zeros here.
    image.resize(kRawData + sectionSize, '\0');
    return image;
}

} // namespace testing_support
