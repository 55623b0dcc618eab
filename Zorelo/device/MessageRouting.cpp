#include "Zorelo/device/MessageRouting.h"

#include "common/WindowMessages.h"

#include <algorithm>
#include <iterator>

namespace {

struct RouteRule {
    bool (*applies)(UINT message, const RouteState& state);
    MessageRoute route;
};

// The first rule that applies routes the message. The thread's end is
// served in every state, so that an exit never waits for nothing.
constexpr RouteRule kRules[] = {
    {[](UINT message, const RouteState&) { return message == WM_USBDEVICECHANGE; },
     MessageRoute::DeviceChange},
    {[](UINT message, const RouteState&) { return message == WM_END_THREAD; }, MessageRoute::Handler},
    {[](UINT message, const RouteState& state) { return state.passThrough && message == WM_END_PASSTHROUGH; },
     MessageRoute::EndPassThrough},
    {[](UINT, const RouteState& state) { return state.passThrough; }, MessageRoute::DroppedInPassThrough},
    {[](UINT, const RouteState& state) { return state.noDevice && state.usbType == 0; },
     MessageRoute::DroppedWithoutInterface},
};

} // namespace

MessageRoute RouteMessage(UINT message, const RouteState& state) {
    const auto* rule = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&](const RouteRule& entry) { return entry.applies(message, state); });
    return rule == std::end(kRules) ? MessageRoute::Handler : rule->route;
}
