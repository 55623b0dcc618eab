/*
 * Computes the filled length of a bar and the coloured bands that cover it. FilledExtent comes
 * first, and its result is the extent at which LayOutGradient stops adding bands.
 */
#include "Zorelo/shell/GradientBands.h"

#include <algorithm>
#include <cstdlib>

std::optional<int> FilledExtent(int lower, int upper, int position, int length) {
    // The fill is a share of the upper end, which an upper end of 0 has none of.
    if (position <= lower || position > upper || upper == 0)
        return std::nullopt;
    // The division is done in double, as int division would give 0 below the upper end: position
    // 50 of 100 on 200 pixels gives 100.
    return static_cast<int>(static_cast<double>(position) / upper * length);
}

GradientLayout LayOutGradient(int length, int extent, BandColour start, BandColour end) {
    const int redStep = end.red - start.red;
    const int greenStep = end.green - start.green;
    const int blueStep = end.blue - start.blue;
    // Equal colours still make one band, never a division by zero.
    const int count = std::max({std::abs(redStep), std::abs(greenStep), std::abs(blueStep), 1});
    const double bandLength = static_cast<double>(length) / count;
    const auto shade = [count](int from, int step, int band) {
        return static_cast<int>(from + band * (static_cast<double>(step) / count));
    };

    GradientLayout layout;
    layout.backgroundFrom = length;
    for (int band = 0; band < count; ++band) {
        // Both edges come from the band index, so neighbours share an edge and rounding leaves no
        // gap. Red to blue over 510 pixels makes 255 bands of 2; with extent 100, band 50 ends at
        // 102 and the background starts there.
        const int begin = static_cast<int>(band * bandLength);
        const int bandEnd = static_cast<int>((band + 1) * bandLength);
        layout.bands.push_back({begin,
                                bandEnd,
                                {shade(start.red, redStep, band), shade(start.green, greenStep, band),
                                 shade(start.blue, blueStep, band)}});
        if (bandEnd > extent) {
            layout.backgroundFrom = bandEnd;
            break;
        }
    }
    return layout;
}
