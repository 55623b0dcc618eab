#pragma once
// The utilities library's own resources: the templates of the language
// chooser and of the credentials dialog, and the chooser's two button
// images. They come last in the resource chain.

#include "platform/ui/ResourceChain.h"

#include <optional>

[[nodiscard]] const platform::ui::ResourceModule& VarlokResources();

// Joins the library's resources to the application's chain while the result lives.
[[nodiscard]] std::optional<platform::ui::ResourceAttachment> AttachVarlok();
