/*
 * Builds a resource's whole menu and points at one popup inside it, so the ContextMenu must live
 * until TrackPopupMenu returns.
 */
#include "platform/ui/ContextMenu.h"

#include "platform/ui/MenuBuilder.h"

namespace platform::ui {

ContextMenu LoadContextMenu(const ResourceLookup& resources, UINT menuId, int popupIndex) {
    const MenuTemplate* menu = resources.findMenu(menuId);
    if (!menu)
        return {};
    ContextMenu loaded{buildPopupMenu(*menu), nullptr};
    const QList<QAction*> popups = loaded.menu->actions();
    // An index out of range, or an entry without a submenu, leaves popup null; check it before
    // calling TrackPopupMenu.
    if (popupIndex >= 0 && popupIndex < popups.size())
        loaded.popup = popups.at(popupIndex)->menu();
    return loaded;
}

void TrackPopupMenu(QMenu& popup, QPoint screenPosition, const std::function<void(UINT)>& onCommand) {
    const QAction* chosen = popup.exec(screenPosition);
    if (!chosen)
        return;
    if (const std::optional<UINT> id = commandId(chosen))
        onCommand(*id);
}

} // namespace platform::ui
