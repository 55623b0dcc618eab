#pragma once
// The journey program's strip of small images (IDB_JOURNEY_SMALL_IMAGES):
// the size of each and the places of the pictures the views show.

inline constexpr int kSmallImageSize = 16;
inline constexpr int kJourneyImage = 4;
inline constexpr int kPointImage = 5;
