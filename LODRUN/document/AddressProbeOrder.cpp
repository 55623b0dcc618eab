/*
 * Finds a street address near a position by asking the probe at a fixed sequence of points,
 * nearest rings first, until one answers.
 */
#include "LODRUN/document/AddressProbeOrder.h"

#include "common/SmallHelpers.h"

namespace {

constexpr float kProbeStep = 0.0001f;

// Ring k in steps from the centre, latitude first.
void AddRing(int k, ProbePosition centre, std::vector<ProbePosition>& order) {
    const auto at = [&](int latitudeSteps, int longitudeSteps) {
        order.push_back({centre.latitude + static_cast<float>(latitudeSteps) * kProbeStep,
                         centre.longitude + static_cast<float>(longitudeSteps) * kProbeStep});
    };
    // The first two sides have 2k + 2 points and the last two 2k, so a ring has 8k + 4. Rings 1 to
    // 5 give 140, and with the two starting positions that makes kMostProbes, 142. Changing
    // kProbeRings or a loop bound changes that sum.
    for (int j = k; j >= -k - 1; --j)
        at(k, j);
    for (int j = k; j >= -k - 1; --j)
        at(j, -k);
    for (int j = -k; j <= k - 1; ++j)
        at(-k, j);
    for (int j = -k; j <= k - 1; ++j)
        at(j, k);
}

} // namespace

std::vector<ProbePosition> AddressProbeOrder(float latitude, float longitude) {
    const ProbePosition rounded{static_cast<float>(RoundTo(latitude, 4)),
                                static_cast<float>(RoundTo(longitude, 4))};
    std::vector<ProbePosition> order{{latitude, longitude}, rounded};
    order.reserve(kMostProbes);
    for (int k = 1; k <= kProbeRings; ++k)
        AddRing(k, rounded, order);
    return order;
}

platform::localdb::DbStatus ResolveAddress(AddressProbe& probe, float latitude, float longitude,
                                           std::string& address) {
    address.clear();
    for (const ProbePosition& position : AddressProbeOrder(latitude, longitude)) {
        std::optional<std::string> found;
        // A failed query ends the search with its error and leaves the address empty, whereas a
        // spot without an address only moves on to the next position.
        if (platform::localdb::DbStatus asked = probe.AddressAt(position.latitude, position.longitude, found);
            !asked.ok())
            return asked;
        if (found) {
            address = std::move(*found);
            break;
        }
    }
    return {};
}
