#pragma once
// Every dialog template, menu and toolbar of the resource library.

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuTemplate.h"

namespace saplow {

using platform::ui::DialogTemplate;
using platform::ui::MenuTemplate;

// About boxes.
extern const DialogTemplate kDialog100, kDialog101, kDialog275, kDialog276;
// The sync program.
extern const DialogTemplate kDialog103, kDialog109, kDialog124, kDialog255, kDialog267, kDialog268,
    kDialog271;
// The registration wizard.
extern const DialogTemplate kDialog259, kDialog260, kDialog262, kDialog263, kDialog264, kDialog269;
// The settings program.
extern const DialogTemplate kDialog104, kDialog105, kDialog107, kDialog111, kDialog113, kDialog115,
    kDialog117, kDialog119, kDialog234, kDialog235, kDialog272, kDialog273, kDialog274;
// The journey program.
extern const DialogTemplate kDialog131, kDialog133, kDialog134, kDialog135, kDialog138, kDialog139,
    kDialog140, kDialog141, kDialog143;

extern const MenuTemplate kMenu110, kMenu113, kMenu137, kMenu145, kMenu146, kMenu150, kMenu226, kMenu227;

} // namespace saplow
