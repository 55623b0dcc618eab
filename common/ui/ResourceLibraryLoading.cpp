/*
 * Attaches the resource library and moves the attachment into the caller's optional, which then
 * owns it. On failure that optional keeps what it held before.
 */
#include "common/ui/ResourceLibraryLoading.h"

#include "Saplow/SaplowResources.h"
#include "common/Utility.h"

void LoadResourceLibrary(const char* caller, std::optional<platform::ui::ResourceAttachment>& resources) {
    if (std::optional<platform::ui::ResourceAttachment> attached = AttachSaplow()) {
        resources.emplace(std::move(*attached));
        LogFormat(TRACE_DEBUG1, "%s: loaded resources in <%s>", caller, "Saplow");
    } else {
        LogFormat(TRACE_ERROR, "%s: failed to load lang-independent resource DLL <%s>", caller, "Saplow");
    }
}
