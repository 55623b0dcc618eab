/*
 * Sums a payload's bytes on top of its length, so {1, 2} gives 2 + 1 + 2 = 5.
 */
#include "Zorelo/frames/Checksum.h"

#include <numeric>

WORD Checksum(std::span<const BYTE> payload) {
    const size_t sum = std::accumulate(payload.begin(), payload.end(), payload.size());
    return static_cast<WORD>(sum);
}
