#pragma once
// The positions the address look-up probes, in order: the position itself,
// the position rounded to four decimals, then square rings of 0.0001
// degree around the rounded one, widening to five steps. Each ring reaches
// one step past its corner on two sides, so that two corners come twice.

#include "LODRUN/document/AddressProbe.h"

#include <string>
#include <vector>

struct ProbePosition {
    float latitude;
    float longitude;

    bool operator==(const ProbePosition&) const = default;
};

inline constexpr int kProbeRings = 5;
inline constexpr std::size_t kMostProbes = 142;

[[nodiscard]] std::vector<ProbePosition> AddressProbeOrder(float latitude, float longitude);

// The address of the first position that has one; empty when none has.
[[nodiscard]] platform::localdb::DbStatus ResolveAddress(AddressProbe& probe, float latitude, float longitude,
                                                         std::string& address);
