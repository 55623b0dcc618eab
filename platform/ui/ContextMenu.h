#pragma once
// A context menu from a menu resource: one of its popups, shown at a point
// of the screen; the command chosen goes to the handler when the menu has
// closed.

#include "platform/WinTypes.h"
#include "platform/ui/ResourceChain.h"

#include <QMenu>
#include <QPoint>

#include <functional>
#include <memory>

namespace platform::ui {

struct ContextMenu {
    std::unique_ptr<QMenu> menu; // owns the popups
    QMenu* popup = nullptr;      // the one shown
};

// The popup at the index of the menu; no popup when the menu has none there.
[[nodiscard]] ContextMenu LoadContextMenu(const ResourceLookup& resources, UINT menuId, int popupIndex);
// Blocks while the popup shows; the command chosen, if any, to onCommand.
void TrackPopupMenu(QMenu& popup, QPoint screenPosition, const std::function<void(UINT)>& onCommand);

} // namespace platform::ui
