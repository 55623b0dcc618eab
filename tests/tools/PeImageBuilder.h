#pragma once
// Small Windows PE images for the tests of the file version texts: one
// resource section holding a version resource, or another resource.

#include <cstdint>
#include <string>

namespace testing_support {

struct PeImageShape {
    bool is64 = false;
    bool hasVersion = true;   // else the only resource is an icon
    bool hasFixedPart = true; // a version block whose fixed part is left out
    std::uint32_t fileVersionMs = 0;
    std::uint32_t fileVersionLs = 0;
};

[[nodiscard]] std::string buildPeImage(const PeImageShape& shape);

} // namespace testing_support
