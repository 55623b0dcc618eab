#pragma once
// The resource library as a module of the resource chain. A windowed program
// attaches it at start-up, after its own resources and before the utilities
// library's.

#include "platform/ui/ResourceChain.h"

#include <optional>

// Every template, menu, toolbar, bitmap and icon group of the library.
[[nodiscard]] const platform::ui::ResourceModule& SaplowResources();

// Joins the library to the application's resource chain for the lifetime of
// the result; nothing (the library refuses to load) without an application.
[[nodiscard]] std::optional<platform::ui::ResourceAttachment> AttachSaplow();
