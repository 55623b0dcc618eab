#pragma once
// A widget that draws through a proxy style of its own, over a fresh style of
// the application's kind that the proxy owns: it looks as the application's
// other widgets do but for what the proxy changes.

#include <QWidget>

class QStyle;

namespace platform::ui {

// A new style of the application's kind, for a proxy to own.
[[nodiscard]] QStyle* newApplicationStyle();

// Style is a proxy style made from the style it owns; the widget owns the proxy.
template <class Style> void setOwnStyle(QWidget& widget) {
    auto* style = new Style(newApplicationStyle());
    style->setParent(&widget);
    widget.setStyle(style);
}

} // namespace platform::ui
