/*
 * Keeps the application's resource modules in rank order and searches them on behalf of a window.
 * The chain sits in a holder reached through the application; an attachment adds its module there
 * and takes it out again at its end, unless the holder has gone first. A lookup asks the window's
 * own module, then the links in order, and stops at the first result that is not null.
 */
#include "platform/ui/ResourceChain.h"

#include "platform/ui/ApplicationObject.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Lookups and attachments must use the same name to reach the same chain.
constexpr const char* kChainName = "platform.ui.resourceChain";

} // namespace

ResourceChain* ResourceChain::ofApplication() {
    auto* holder = applicationHolder<ResourceChain>(kChainName);
    return holder ? &holder->value : nullptr;
}

void ResourceChain::attach(const ResourceModule& module, ModuleRank rank) {
    // Finds the first link of a higher rank and inserts before it: with ranks 0, 1 and 2 present,
    // another 1 goes in at index 2, behind the earlier 1.
    const auto after = std::find_if(m_links.begin(), m_links.end(), [rank](const Link& link) {
        return static_cast<int>(link.rank) > static_cast<int>(rank);
    });
    // The link holds only the module's address, so the module must outlive its attachment.
    m_links.insert(after, Link{&module, rank});
}

void ResourceChain::detach(const ResourceModule& module) {
    // Goes by address and removes every link to the module, whatever its rank.
    std::erase_if(m_links, [&module](const Link& link) { return link.module == &module; });
}

std::optional<ResourceAttachment> ResourceAttachment::attach(const ResourceModule& module, ModuleRank rank) {
    auto* holder = applicationHolder<ResourceChain>(kChainName);
    if (!holder)
        return std::nullopt;
    holder->value.attach(module, rank);
    return ResourceAttachment(module, holder);
}

ResourceAttachment::ResourceAttachment(const ResourceModule& module, QObject* chainOwner)
    : m_module(&module), m_chainOwner(chainOwner) {}

ResourceAttachment::ResourceAttachment(ResourceAttachment&& other) noexcept
    : m_module(other.m_module), m_chainOwner(other.m_chainOwner) {
    // The moved-from attachment has to forget the chain, or its destructor would detach the module
    // that the new one still holds.
    other.m_chainOwner = nullptr;
}

ResourceAttachment::~ResourceAttachment() {
    // The QPointer turns null when the holder is destroyed, so an attachment that outlives the
    // application leaves the chain alone.
    if (m_chainOwner)
        static_cast<ApplicationHolder<ResourceChain>*>(m_chainOwner.data())->value.detach(*m_module);
}

template <class Find>
auto ResourceLookup::search(Find find) const -> decltype(find(std::declval<const ResourceModule&>())) {
    using Result = decltype(find(std::declval<const ResourceModule&>()));
    // The result type needs an isNull test, and its default value must be null, as that stands for
    // not found.
    if (m_ownModule)
        if (Result found = find(*m_ownModule); !found.isNull())
            return found;
    if (const ResourceChain* chain = ResourceChain::ofApplication())
        for (const ResourceChain::Link& link : chain->links())
            if (Result found = find(*link.module); !found.isNull())
                return found;
    return Result();
}

namespace {

// Adapts a pointer result to the isNull test the search uses.
template <class T> struct Found {
    // Null by default, so the empty result that ends a fruitless search comes out as a null
    // pointer.
    const T* pointer = nullptr;
    [[nodiscard]] bool isNull() const { return pointer == nullptr; }
};

} // namespace

const DialogTemplate* ResourceLookup::findDialog(UINT id) const {
    return search([id](const ResourceModule& m) { return Found<DialogTemplate>{m.findDialog(id)}; }).pointer;
}

const MenuTemplate* ResourceLookup::findMenu(UINT id) const {
    return search([id](const ResourceModule& m) { return Found<MenuTemplate>{m.findMenu(id)}; }).pointer;
}

const ToolbarTemplate* ResourceLookup::findToolbar(UINT id) const {
    return search([id](const ResourceModule& m) { return Found<ToolbarTemplate>{m.findToolbar(id)}; })
        .pointer;
}

QImage ResourceLookup::findBitmap(UINT id) const {
    // QImage has an isNull of its own and needs no adapter; a module whose drawing comes out null
    // is passed over like one without the bitmap.
    return search([id](const ResourceModule& m) { return m.findBitmap(id); });
}

QIcon ResourceLookup::findIconGroup(UINT id) const {
    return search([id](const ResourceModule& m) { return m.findIconGroup(id); });
}

} // namespace platform::ui
