#pragma once
// Menus and toolbars from their tables. Every action carries its command id.

#include "platform/ui/MenuTemplate.h"
#include "platform/ui/ResourceChain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>
#include <optional>

namespace platform::ui {

// A menu bar with one popup per top-level popup of the menu, owned by the parent.
[[nodiscard]] QMenuBar* buildMenuBar(const MenuTemplate& menu, QWidget* parent);
// The whole menu as one popup whose submenus are its popups, for context menus.
[[nodiscard]] std::unique_ptr<QMenu> buildPopupMenu(const MenuTemplate& menu);
// One button per command of the template, its image cut from the template's strip.
void fillToolbar(QToolBar& bar, const ToolbarTemplate& toolbar, const ResourceLookup& resources);

[[nodiscard]] std::optional<UINT> commandId(const QAction* action);
void setCommandId(QAction* action, UINT id);

} // namespace platform::ui
