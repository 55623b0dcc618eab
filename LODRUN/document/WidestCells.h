#pragma once
// The texts a column of the journey list shows at its widest: its cells for
// the widest values a journey or a point takes, at a time of each month of a
// year whose 28ths fall on every weekday, for date formats that name them.
// The free texts (addresses, note) have no widest value and give none.

#include "LODRUN/document/JourneyListColumns.h"

#include <string>
#include <vector>

[[nodiscard]] std::vector<std::string> WidestJourneyTexts(std::size_t column, const CellFormat& format);
[[nodiscard]] std::vector<std::string> WidestPointTexts(std::size_t column, const CellFormat& format);
