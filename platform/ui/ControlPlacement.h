#pragma once
// Rectangles for the controls of a template. A template gives every
// rectangle or none; for one that gives none, the controls are placed in
// reading order as a form: a label ending in ':' leads the fields after it,
// short labels after a field (units) join its line, a group box frames the
// lines up to the next group, OK and Cancel sit at the bottom right, and
// lines flow into further columns when one column is not tall enough.

#include "platform/ui/DialogTemplate.h"

#include <functional>
#include <string_view>
#include <vector>

namespace platform::ui {

struct DluSize {
    int width = 0;
    int height = 0;
};

struct PlacementMetrics {
    // The width of one line of text, in dialog units; '&' marks are not drawn.
    std::function<int(std::string_view)> textWidth;
    // The natural size of a picture's or an icon's image, in dialog units.
    std::function<DluSize(const ControlTemplate&)> imageSize;
};

// One rectangle per control, in template order, all inside the dialog.
[[nodiscard]] std::vector<DluRect> placeControls(const DialogTemplate& dialog,
                                                 const PlacementMetrics& metrics);

// Where a desktop puts the affirmative button of a row: Windows and KDE
// first (OK, Cancel), GNOME and macOS last (Cancel, OK).
enum class ButtonOrder { AffirmativeFirst, AffirmativeLast };

// OK and Cancel side by side on one row trade places when the desktop
// orders them the other way round.
void orderDialogButtons(const DialogTemplate& dialog, std::vector<DluRect>& rects, ButtonOrder order);

} // namespace platform::ui
