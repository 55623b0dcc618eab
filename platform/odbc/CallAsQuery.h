#pragma once
// PostgreSQL's driver turns a function's output columns into the call's
// output parameters and shows no row, so a call that also reads a row runs
// there as a query over the function: its inputs bound to the markers, its
// row holding the outputs in marker order (the return value first), then
// the result columns.

#include "platform/odbc/BoundField.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::odbc {

struct CallAsQuery {
    std::string text;               // "SELECT * FROM GetAccessLevel (?)"
    std::vector<BoundField> inputs; // bound in marker order, input-outputs as inputs
    std::vector<BoundField> outputs;
};

// From a "{? = CALL Name (?,...)}" escape and its parameters in marker
// order; empty when the text is no call escape.
[[nodiscard]] std::optional<CallAsQuery> callAsQuery(std::string_view call,
                                                     std::span<const BoundField> parameters);

} // namespace platform::odbc
