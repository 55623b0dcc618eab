#pragma once
// The trackbar's keys on a slider, as it shows its range: Left, Up, Page Up
// and Home move the thumb towards its left end (its top end when upright),
// Right, Down, Page Down and End towards the other, whichever end its
// minimum lies at.

class QSlider;

namespace platform::ui {

void moveByKeysAsShown(QSlider& slider);

} // namespace platform::ui
