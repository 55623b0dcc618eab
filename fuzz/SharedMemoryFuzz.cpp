// CSharedMemory over a block image that another process may have left in
// any state: the image is put into the named block, a fresh holder opens it
// and walks, reads and changes its values.

#include "common/SharedMemory.h"
#include "common/SharedMemoryLayout.h"
#include "fuzz/support/FuzzProgram.h"
#include "platform/sync/NamedBlock.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {

constexpr const char* kBlockName = "FuzzBlock";
constexpr DWORD kBlockSize = 2048;
constexpr std::size_t kLargestValue = 3000;
constexpr int kLargestOperations = 24;

// Names the suite uses, one too long, one that is no UTF-8 text.
constexpr const char* kNames[] = {
    "DeviceDetails", "SerialNumber", "Count", "", "A name of forty UTF-16 units, one too long!", "\xC3\x28"};

// Keeps the block alive between inputs, so that each input's image is what the next holder opens.
std::span<BYTE> blockImage() {
    static auto block = platform::NamedBlock::open(kBlockName, kBlockSize);
    if (!block)
        __builtin_trap();
    return block->bytes();
}

std::string nameOf(FuzzedDataProvider& input) {
    if (input.ConsumeBool())
        return input.ConsumeRandomLengthString(48);
    return input.PickValueInArray(kNames);
}

void operate(CSharedMemory& memory, FuzzedDataProvider& input) {
    const std::string name = nameOf(input);
    std::vector<BYTE> buffer(input.ConsumeIntegralInRange<std::size_t>(0, kLargestValue));
    DWORD length = static_cast<DWORD>(buffer.size());
    LONG result = 0;
    switch (input.ConsumeIntegralInRange<int>(0, 11)) {
    case 0:
        for (DWORD i = 0, count = std::min<DWORD>(memory.GetValueCount(), 64); i < count; ++i) {
            SharedValueInfo info;
            (void)memory.GetValueInfo(i, info);
        }
        break;
    case 1:
        (void)memory.GetValue(name, buffer.empty() ? nullptr : buffer.data(), length);
        break;
    case 2:
        (void)memory.GetDwordValue(name, 7);
        (void)memory.ExistValue(name);
        break;
    case 3:
        (void)memory.AddValue(name, length, input.ConsumeBool() ? buffer.data() : nullptr);
        break;
    case 4:
        (void)memory.SetValue(name, buffer.data(), length);
        break;
    case 5:
        (void)memory.DeleteValue(name);
        break;
    case 6:
        (void)memory.InterlockedIncrement(name, &result);
        (void)memory.InterlockedExchangeAdd(name, input.ConsumeIntegral<LONG>(), &result);
        break;
    case 7:
        (void)memory.InterlockedCompareExchange(name, 5, input.ConsumeIntegral<LONG>(), &result);
        break;
    case 8:
        (void)memory.Read(buffer.data(), length, input.ConsumeIntegralInRange<DWORD>(0, kBlockSize + 16));
        break;
    case 9:
        (void)memory.Write(buffer.data(), length, input.ConsumeIntegralInRange<DWORD>(0, kBlockSize + 16));
        break;
    case 10:
        if (auto* value = static_cast<volatile BYTE*>(memory.GetValueAddress(name)))
            (void)*value;
        break;
    default:
        (void)memory.AddDwordValue(name, input.ConsumeIntegral<DWORD>());
        break;
    }
}

// Every byte the layout hands out, so that one outside the image is caught.
BYTE touch(std::span<const BYTE> bytes) {
    BYTE sum = 0;
    for (const BYTE byte : bytes)
        sum = static_cast<BYTE>(sum + byte);
    return sum;
}

// The same walk over a copy of exactly the image's bytes.
void walkLayout(std::vector<BYTE> image, DWORD size) {
    if (image.size() < shared_block::kHeaderSize)
        return;
    const shared_block::BlockLayout layout(image, size);
    BYTE sum = touch(layout.RawArea());
    for (DWORD i = 0; i < 64; ++i) {
        const auto entry = layout.EntryAt(i);
        if (!entry)
            break;
        sum = static_cast<BYTE>(sum + touch(layout.EntryHeader(*entry)) + touch(layout.Data(*entry)));
    }
    const auto scan = layout.Find(u"SerialNumber");
    if (scan.usedSize > image.size())
        __builtin_trap();
    (void)sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const std::span<BYTE> image = blockImage();
    const DWORD layoutSize = input.ConsumeIntegral<DWORD>();
    const std::vector<BYTE> bytes = input.ConsumeBytes<BYTE>(image.size());
    walkLayout(bytes, layoutSize);
    std::fill(std::copy(bytes.begin(), bytes.end(), image.begin()), image.end(), 0);

    CSharedMemory memory(kBlockName, kBlockSize);
    if (!memory.IsOpen())
        return 0;
    for (int i = 0; i < kLargestOperations && input.remaining_bytes() > 0; ++i)
        operate(memory, input);
    return 0;
}
