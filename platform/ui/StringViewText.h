#pragma once
// A template's UTF-8 text as the widgets take it.

#include <QString>

#include <string_view>

namespace platform::ui {

[[nodiscard]] inline QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform::ui
