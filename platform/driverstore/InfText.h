#pragma once
// What the emulated store reads of an INF file's text.

#include <string>

namespace platform::driverstore {

// The catalogue file named by the INF's CatalogFile entry (any of its
// platform forms such as CatalogFile.NT); empty when it names none.
[[nodiscard]] std::string catalogFileOf(const std::string& infText);

} // namespace platform::driverstore
