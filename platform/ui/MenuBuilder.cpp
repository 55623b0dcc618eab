/*
 * Turns menu and toolbar tables into Qt menus and buttons. addItems fills one menu and calls
 * itself for nested popups; the menu bar and the context menu both start it for each top-level
 * popup. The actions made for commands carry their id as a dynamic property, which commandId reads
 * back.
 */
#include "platform/ui/MenuBuilder.h"

#include "platform/ui/StringViewText.h"

#include <QPixmap>

namespace platform::ui {
namespace {

constexpr const char* kCommandProperty = "platform.ui.commandId";

void addItems(QMenu* menu, std::span<const MenuItemTemplate> items) {
    for (const MenuItemTemplate& item : items) {
        // The text is tested first, so an item with empty text becomes a separator even if it has
        // a popup or a command.
        if (item.text.empty()) {
            menu->addSeparator();
            continue;
        }
        if (!item.popup.empty()) {
            addItems(menu->addMenu(textOf(item.text)), item.popup);
            continue;
        }
        QAction* action = menu->addAction(textOf(item.text));
        setCommandId(action, item.commandId);
        // An item that starts unchecked is not checkable either: a check mark set later shows only
        // after setCheckable.
        action->setCheckable((item.state & kItemChecked) != 0);
        action->setChecked((item.state & kItemChecked) != 0);
        action->setEnabled((item.state & kItemGrayed) == 0);
    }
}

} // namespace

QMenuBar* buildMenuBar(const MenuTemplate& menu, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    for (const MenuItemTemplate& popup : menu.popups)
        addItems(bar->addMenu(textOf(popup.text)), popup.popup);
    return bar;
}

// The caller owns the root, and addMenu makes the submenus its children, so they are deleted with
// it.
std::unique_ptr<QMenu> buildPopupMenu(const MenuTemplate& menu) {
    auto root = std::make_unique<QMenu>();
    for (const MenuItemTemplate& popup : menu.popups)
        addItems(root->addMenu(textOf(popup.text)), popup.popup);
    return root;
}

void fillToolbar(QToolBar& bar, const ToolbarTemplate& toolbar, const ResourceLookup& resources) {
    bar.setIconSize(QSize(toolbar.buttonWidth, toolbar.buttonHeight));
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QImage strip = resources.findBitmap(toolbar.imageId);
    // Advances for commands only, since separators have no image: with buttons 16 wide, the
    // commands 5, 0, 7 take the faces at x = 0 and x = 16.
    int image = 0;
    for (UINT command : toolbar.commands) {
        if (command == kToolbarSeparator) {
            bar.addSeparator();
            continue;
        }
        const QImage face =
            strip.copy(image++ * toolbar.buttonWidth, 0, toolbar.buttonWidth, toolbar.buttonHeight);
        QAction* action = bar.addAction(QIcon(QPixmap::fromImage(face)), QString());
        setCommandId(action, command);
    }
}

std::optional<UINT> commandId(const QAction* action) {
    const QVariant id = action->property(kCommandProperty);
    // An unset property reads as an invalid variant, which keeps an action without an id apart
    // from one whose id is 0.
    if (!id.isValid())
        return std::nullopt;
    return id.toUInt();
}

void setCommandId(QAction* action, UINT id) {
    action->setProperty(kCommandProperty, id);
}

} // namespace platform::ui
