// Stands in for the waypoint program: copies the raw bytes of the "Waypoints"
// block to the file named by WAYPOINT_TAKER_OUT, then signals the block.

#include "common/SharedMemory.h"

#include <cstdlib>
#include <fstream>
#include <vector>

int main() {
    const char* out = std::getenv("WAYPOINT_TAKER_OUT");
    if (!out)
        return 2;
    CSharedMemory block("Waypoints", 9, nullptr, nullptr);
    if (!block.IsOpen())
        return 1;
    std::vector<char> bytes(block.GetSize() - shared_block::kHeaderSize);
    if (!block.Read(bytes.data(), static_cast<DWORD>(bytes.size()), 0))
        return 1;
    std::ofstream(out, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return block.Write(nullptr, 0, 0) ? 0 : 1;
}
