#pragma once
// The windowed programs' start-up step that joins the resource library to
// the application's resource chain.

#include "platform/ui/ResourceChain.h"

#include <optional>

// Attaches the library into resources for as long as it holds it, and logs
// the outcome under the caller's name.
void LoadResourceLibrary(const char* caller, std::optional<platform::ui::ResourceAttachment>& resources);
