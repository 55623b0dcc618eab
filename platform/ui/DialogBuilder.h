#pragma once
// Turns a dialog template into its window: caption, size, menu and one
// widget per control, in template order, each carrying its id. Controls are
// placed by their dialog units and stay direct children of the dialog, as
// the windows of a dialog are.

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ResourceChain.h"

#include <QMenuBar>
#include <QWidget>

namespace platform::ui {

struct BuiltDialog {
    // The client area starts below the menu bar, when there is one.
    int clientTop = 0;
    QMenuBar* menuBar = nullptr;
};

BuiltDialog buildDialog(QWidget& dialog, const DialogTemplate& dialogTemplate,
                        const ResourceLookup& resources);

} // namespace platform::ui
