#pragma once
// A slider whose minimum lies at its top end (its right end when laid across)
// stands for more the further its thumb is from there, yet the style fills
// its groove from the minimum's end. Here the fill runs from the other end up
// to the thumb instead, so that it grows with what the position stands for.

class QSlider;

namespace platform::ui {

void fillFromMaximumEnd(QSlider& slider);

} // namespace platform::ui
