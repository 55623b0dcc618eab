/*
 * Rewrites a procedure call escape as a SELECT over a function of the same name. The name is cut
 * out of the escape first; the parameters are then sorted by direction into markers to bind and
 * outputs to read from the row. Both lists keep the order of the parameters.
 */
#include "platform/odbc/CallAsQuery.h"

#include <cctype>

namespace platform::odbc {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

// The procedure's name in "{[? =] CALL Name [(...)]}"; empty when there is none.
std::string_view procedureName(std::string_view call) {
    call = trimmed(call);
    if (call.size() < 2 || call.front() != '{' || call.back() != '}') {
        return {};
    }
    // "{? = CALL GetAccessLevel (?)}" loses its braces here, then "? =", then "CALL ", and ends as
    // "GetAccessLevel".
    call = trimmed(call.substr(1, call.size() - 2));
    if (call.starts_with('?')) {
        call = trimmed(call.substr(1));
        if (!call.starts_with('=')) {
            return {};
        }
        call = trimmed(call.substr(1));
    }
    constexpr std::string_view kCall = "CALL ";
    if (call.size() <= kCall.size()) {
        return {};
    }
    for (std::size_t i = 0; i < kCall.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(call[i])) != kCall[i]) {
            return {};
        }
    }
    call.remove_prefix(kCall.size());
    // Without a parenthesis find gives npos and substr keeps the whole rest, so a call without
    // arguments works too.
    return trimmed(call.substr(0, call.find('(')));
}

} // namespace

std::optional<CallAsQuery> callAsQuery(std::string_view call, std::span<const BoundField> parameters) {
    const std::string_view name = procedureName(call);
    if (name.empty()) {
        return std::nullopt;
    }
    CallAsQuery query;
    query.text = "SELECT * FROM " + std::string(name) + " (";
    for (const BoundField& parameter : parameters) {
        // An InOut parameter passes both tests. Out, In, InOut gives two outputs and two inputs,
        // with the text ending in "(?,?)".
        if (parameter.direction == Direction::Out || parameter.direction == Direction::InOut) {
            query.outputs.push_back(parameter);
        }
        if (parameter.direction == Direction::In || parameter.direction == Direction::InOut) {
            query.text += query.inputs.empty() ? "?" : ",?";
            query.inputs.push_back(parameter);
            // Only this copy becomes an input; the one in outputs keeps InOut, and both point to
            // the same member.
            query.inputs.back().direction = Direction::In;
        }
    }
    query.text += ")";
    return query;
}

} // namespace platform::odbc
