#pragma once
// Where the bands of the gradient progress bar lie: plain arithmetic over
// lengths along the bar, so the painting only draws what it is given.

#include <optional>
#include <vector>

struct BandColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const BandColour&) const = default;
};

struct GradientBand {
    int begin = 0; // along the bar, in pixels
    int end = 0;
    BandColour colour;
};

struct GradientLayout {
    std::vector<GradientBand> bands;
    // The bar from here to its end shows the background; the length when none does.
    int backgroundFrom = 0;
};

// The filled length of a bar `length` pixels long, or nothing when the
// position shows no fill (at or below lower, above upper, or an upper end of 0).
[[nodiscard]] std::optional<int> FilledExtent(int lower, int upper, int position, int length);

// One band per step of the largest colour difference; the band that crosses
// the filled extent is drawn whole and the rest of the bar is background.
[[nodiscard]] GradientLayout LayOutGradient(int length, int extent, BandColour start, BandColour end);
