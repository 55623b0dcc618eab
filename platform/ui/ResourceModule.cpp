/*
 * Finds a module's resources by number with a linear search of its tables, so the first of two
 * entries with the same number wins. Templates come back as the pointers the tables hold, while
 * bitmaps and icons are made by calling the entry's draw function at each lookup.
 */
#include "platform/ui/ResourceModule.h"

#include <algorithm>

namespace platform::ui {
namespace {

// The table holds pointers, so the stored pointer is returned and not the address of its slot.
template <class Resource> const Resource* findById(std::span<const Resource* const> resources, UINT id) {
    const auto found =
        std::find_if(resources.begin(), resources.end(), [id](const Resource* r) { return r->id == id; });
    return found == resources.end() ? nullptr : *found;
}

// Here the table holds the entries themselves, so the result points into it and is good only as
// long as the table is.
template <class Entry> const Entry* findEntry(std::span<const Entry> entries, UINT id) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

const DialogTemplate* ResourceModule::findDialog(UINT id) const {
    return findById(m_tables.dialogs, id);
}

const MenuTemplate* ResourceModule::findMenu(UINT id) const {
    return findById(m_tables.menus, id);
}

const ToolbarTemplate* ResourceModule::findToolbar(UINT id) const {
    return findById(m_tables.toolbars, id);
}

QImage ResourceModule::findBitmap(UINT id) const {
    const BitmapResource* entry = findEntry(m_tables.bitmaps, id);
    return entry ? entry->draw() : QImage();
}

QIcon ResourceModule::findIconGroup(UINT id) const {
    const IconGroupResource* entry = findEntry(m_tables.iconGroups, id);
    return entry ? entry->draw() : QIcon();
}

} // namespace platform::ui
