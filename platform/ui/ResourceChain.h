#pragma once
// The application's resource search chain: the program's own resources, then
// the resource library, then the utilities library. A module joins it for
// the lifetime of its attachment.

#include "platform/ui/ResourceModule.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace platform::ui {

enum class ModuleRank { Program = 0, ResourceLibrary = 1, Utilities = 2 };

class ResourceChain {
public:
    struct Link {
        const ResourceModule* module;
        ModuleRank rank;
    };

    // The running application's chain; null while there is no application.
    [[nodiscard]] static ResourceChain* ofApplication();

    // A module keeps its place among those of its rank in the order attached.
    void attach(const ResourceModule& module, ModuleRank rank);
    void detach(const ResourceModule& module);
    [[nodiscard]] const std::vector<Link>& links() const { return m_links; }

private:
    std::vector<Link> m_links;
};

// Keeps a module in the application's chain while it lives.
class ResourceAttachment {
public:
    // Nothing when there is no application to take the module.
    [[nodiscard]] static std::optional<ResourceAttachment> attach(const ResourceModule& module,
                                                                  ModuleRank rank);
    ~ResourceAttachment();
    ResourceAttachment(ResourceAttachment&& other) noexcept;
    ResourceAttachment& operator=(ResourceAttachment&&) = delete;
    ResourceAttachment(const ResourceAttachment&) = delete;
    ResourceAttachment& operator=(const ResourceAttachment&) = delete;

private:
    ResourceAttachment(const ResourceModule& module, QObject* chainOwner);

    const ResourceModule* m_module;
    QPointer<QObject> m_chainOwner; // the chain goes with the application
};

// Where one window finds its resources: a module of its own first, when it
// has one, then the application's chain.
class ResourceLookup {
public:
    explicit ResourceLookup(const ResourceModule* ownModule = nullptr) : m_ownModule(ownModule) {}

    [[nodiscard]] const DialogTemplate* findDialog(UINT id) const;
    [[nodiscard]] const MenuTemplate* findMenu(UINT id) const;
    [[nodiscard]] const ToolbarTemplate* findToolbar(UINT id) const;
    [[nodiscard]] QImage findBitmap(UINT id) const;
    [[nodiscard]] QIcon findIconGroup(UINT id) const;

private:
    template <class Find>
    auto search(Find find) const -> decltype(find(std::declval<const ResourceModule&>()));

    const ResourceModule* m_ownModule;
};

} // namespace platform::ui
