// Emptying, reading, searching and dumping the menus of a CDialogEx.

#include "Varlok/CUtilities.h"
#include "common/Utility.h"
#include "common/ui/CDialogEx.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MenuBuilder.h"

#include <QMenu>
#include <QMenuBar>

#include <cstdint>

using platform::formatString;

namespace {

constexpr UINT kPopupId = 0xFFFFFFFF;
constexpr UINT kStateGrayed = 0x0001;
constexpr UINT kStateChecked = 0x0008;
constexpr UINT kStatePopup = 0x0010;

bool isMenu(const QWidget* menu) {
    return qobject_cast<const QMenu*>(menu) || qobject_cast<const QMenuBar*>(menu);
}

// The id a menu item reports: 0 for a separator, all bits for a popup.
UINT itemIdOf(const QAction* action) {
    if (action->isSeparator())
        return 0;
    if (action->menu())
        return kPopupId;
    // An item without a command id also reports 0, so FindMenuItem passes over it as it does a
    // separator.
    return platform::ui::commandId(action).value_or(0);
}

UINT stateOf(const QAction* action) {
    UINT state = (action->isEnabled() ? 0 : kStateGrayed) | (action->isChecked() ? kStateChecked : 0);
    // A popup's item count sits above the low 8 flag bits: an enabled, unchecked popup with 5
    // items gives 0x0510.
    if (const QMenu* popup = action->menu())
        state |= kStatePopup | static_cast<UINT>(popup->actions().size()) << 8;
    return state;
}

// Keeps the low 32 bits of the address on a 64-bit system: a label for the log that cannot be
// turned back into a pointer.
unsigned handleOf(const void* menu) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(menu));
}

QAction* itemOf(QWidget* menu, UINT item, UINT flags) {
    const QList<QAction*> actions = menu->actions();
    // A position counts separators and popups too, and one past the end gives null; a search by
    // command skips both kinds.
    if (flags & MF_BYPOSITION)
        return item < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(item)] : nullptr;
    for (QAction* action : actions)
        if (!action->isSeparator() && !action->menu() && platform::ui::commandId(action) == item)
            return action;
    return nullptr;
}

// Depth first: a popup's line comes before those of its items, which are one level deeper and
// indented by one more space. Each line brings its own leading newline.
void walkItems(CUtilities& log, QWidget* menu, int level) {
    const QList<QAction*> actions = menu->actions();
    for (int position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        const int indent = level;
        const std::string text = action->text().toStdString();
        if (action->isSeparator()) {
            log.WriteToLog(formatString("\n%*slvl: %u pos: %d separator", indent, "", level, position),
                           false);
        } else if (QMenu* popup = action->menu()) {
            log.WriteToLog(formatString("\n%*spopup lvl: %u pos: %d st: %x <%s>", indent, "", level, position,
                                        stateOf(action), text.c_str()),
                           false);
            walkItems(log, popup, level + 1);
        } else {
            const UINT id = itemIdOf(action);
            log.WriteToLog(formatString("\n%*slvl: %u pos: %d cmd %u 0x%x st:%x <%s>", indent, "", level,
                                        position, id, id, stateOf(action), text.c_str()),
                           false);
        }
    }
}

} // namespace

void CDialogEx::EmptyMenu(QWidget* menu) {
    if (!menu || !isMenu(menu))
        return;
    // The list is fetched anew each round because every removal shifts it. removeAction only
    // detaches an action; its owner still has to delete it.
    while (!menu->actions().isEmpty())
        menu->removeAction(menu->actions().front());
}

// text is always overwritten, and emptied when nothing matches. The result is its length in UTF-8
// bytes, so 0 stands for both a missing item and an empty text.
int GetMenuItemText(QWidget* menu, UINT item, std::string& text, UINT flags) {
    const QAction* action = menu && isMenu(menu) ? itemOf(menu, item, flags) : nullptr;
    const std::string found = action ? action->text().toStdString() : std::string();
    text = found;
    return static_cast<int>(found.size());
}

// Searches depth first and stops at the first match; holder and position are left untouched on
// FALSE. position counts each item of its menu, separators included.
BOOL CDialogEx::FindMenuItem(QWidget* menu, UINT commandId, QMenu*& holder, int& position) const {
    if (!menu || !isMenu(menu))
        return FALSE;
    const QList<QAction*> actions = menu->actions();
    for (int index = 0; index < actions.size(); ++index) {
        QAction* action = actions[index];
        const UINT id = itemIdOf(action);
        if (id == 0)
            continue;
        if (id == kPopupId) {
            if (!action->menu()) {
                platform::ui::messageBox("Unexpected NULL submenu pointer", MB_OK);
                continue;
            }
            if (FindMenuItem(action->menu(), commandId, holder, position))
                return TRUE;
            continue;
        }
        if (id == commandId) {
            // Null when the item sits directly in a menu bar, which is no QMenu, so a caller must
            // test holder even after TRUE.
            holder = qobject_cast<QMenu*>(menu);
            position = index;
            return TRUE;
        }
    }
    return FALSE;
}

void CDialogEx::WalkMenu(const char* title, QWidget* menu, int level) {
    if (!m_pUtils)
        return;
    if (!LockLog()) {
        platform::ui::messageBox("Log lock problem", MB_OK);
        return;
    }
    // From here the log is locked, and both branches must reach the UnlockLog at the end; a return
    // in between would keep it locked.
    if (!menu || !isMenu(menu)) {
        m_pUtils->WriteToLog(formatString("%s: is not a menu", "WalkMenu"), true);
    } else {
        m_pUtils->WriteToLog(
            formatString("%s: <%-20s> begin, handle: %x", "WalkMenu", title ? title : "", handleOf(menu)),
            true);
        walkItems(*m_pUtils, menu, level);
        m_pUtils->WriteToLog(formatString("%s: completed", "WalkMenu"), true);
    }
    UnlockLog();
}
