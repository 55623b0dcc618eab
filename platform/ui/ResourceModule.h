#pragma once
// One module's resources: its dialog templates, menus, toolbars, bitmaps and
// icon groups, each found by number.

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuTemplate.h"

#include <QIcon>
#include <QImage>

#include <span>
#include <string_view>

namespace platform::ui {

struct BitmapResource {
    UINT id;
    QImage (*draw)();
};

struct IconGroupResource {
    UINT id;
    QIcon (*draw)();
};

class ResourceModule {
public:
    struct Tables {
        std::span<const DialogTemplate* const> dialogs{};
        std::span<const MenuTemplate* const> menus{};
        std::span<const ToolbarTemplate* const> toolbars{};
        std::span<const BitmapResource> bitmaps{};
        std::span<const IconGroupResource> iconGroups{};
    };

    constexpr ResourceModule(std::string_view name, Tables tables) : m_name(name), m_tables(tables) {}

    [[nodiscard]] std::string_view name() const { return m_name; }
    [[nodiscard]] const DialogTemplate* findDialog(UINT id) const;
    [[nodiscard]] const MenuTemplate* findMenu(UINT id) const;
    [[nodiscard]] const ToolbarTemplate* findToolbar(UINT id) const;
    // A null image or icon when the module has none of that number.
    [[nodiscard]] QImage findBitmap(UINT id) const;
    [[nodiscard]] QIcon findIconGroup(UINT id) const;
    [[nodiscard]] const Tables& tables() const { return m_tables; }

private:
    std::string_view m_name;
    Tables m_tables;
};

} // namespace platform::ui
