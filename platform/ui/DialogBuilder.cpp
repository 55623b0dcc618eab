/*
 * Builds the widgets of a dialog from its template. Font and dialog units come first, then one
 * rectangle per control, whose size may depend on its image; the button order is settled on those
 * rectangles before a control's widget exists. Rectangles, widgets and the template's controls run
 * in parallel, so one index means the same control in all three. Radio groups and mnemonics come
 * after the loop, since a label may name a control created later.
 */
#include "platform/ui/DialogBuilder.h"

#include "platform/ui/ControlFactory.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/ControlPlacement.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MnemonicFocus.h"
#include "platform/ui/StringViewText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <map>

namespace platform::ui {
namespace {

constexpr int kIconPixels = 32;

bool showsImage(const ControlTemplate& c) {
    return c.kind == ControlKind::Picture || c.kind == ControlKind::Icon;
}

// Draws each image once per dialog; placing and showing both need it.
class ImageCache {
public:
    explicit ImageCache(const ResourceLookup& resources) : m_resources(resources) {}

    const QImage& imageOf(const ControlTemplate& c) {
        // The key tells icons from bitmaps, so a picture and an icon with the same number keep
        // separate entries. A null image is kept too and not looked up again.
        const auto key = std::make_pair(c.kind == ControlKind::Icon, c.imageId);
        auto found = m_images.find(key);
        if (found == m_images.end())
            found = m_images.emplace(key, draw(c)).first;
        // References into a std::map stay valid when more entries are added, so callers may hold
        // one across later calls.
        return found->second;
    }

private:
    QImage draw(const ControlTemplate& c) const {
        if (c.kind == ControlKind::Picture)
            return m_resources.findBitmap(c.imageId);
        const QIcon icon = m_resources.findIconGroup(c.imageId);
        return icon.isNull() ? QImage() : icon.pixmap(kIconPixels).toImage();
    }

    const ResourceLookup& m_resources;
    std::map<std::pair<bool, UINT>, QImage> m_images;
};

PlacementMetrics metricsFor(const QFont& font, const DialogUnits& units, ImageCache& images) {
    return PlacementMetrics{
        [metrics = QFontMetrics(font), units](std::string_view text) {
            QString shown = textOf(text);
            shown.remove(QLatin1Char('&'));
            return units.toUnitsX(metrics.horizontalAdvance(shown));
        },
        [&images, units](const ControlTemplate& c) {
            const QImage& image = images.imageOf(c);
            // With no image to measure, the control gets the room of a 32 by 32 pixel icon.
            if (image.isNull())
                return DluSize{units.toUnitsX(kIconPixels), units.toUnitsY(kIconPixels)};
            return DluSize{units.toUnitsX(image.width()), units.toUnitsY(image.height())};
        },
    };
}

// Fits an image into the rectangle its control was given, keeping its shape.
QImage fitted(const QImage& image, const QSize& box) {
    // Only shrinks: a 64 by 32 image in a 32 by 32 box becomes 32 by 16, while a 16 by 16 one
    // stays as it is.
    if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height()))
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Radios share a group from the first of a run up to one that starts its own.
void groupRadios(QWidget& dialog, const std::vector<QWidget*>& widgets, const DialogTemplate& t) {
    QButtonGroup* group = nullptr;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(widgets[i]);
        if (!radio)
            continue;
        // The first radio opens a group even without the style bit. Controls of other kinds in
        // between do not end the run. The dialog owns the group as its parent.
        if (!group || (t.controls[i].style & kNewRadioGroup))
            group = new QButtonGroup(&dialog);
        group->addButton(radio);
    }
}

// The control a label or a group box names: the one its template gives, or
// else, when its text has a mnemonic, the next one that takes the focus, as
// on Windows.
QWidget* namedControl(const std::vector<QWidget*>& widgets, const DialogTemplate& t, std::size_t naming) {
    if (const int buddy = t.controls[naming].buddy) {
        // A buddy id that no control carries yields null; it does not fall back to the next
        // control.
        const auto named = std::find_if(t.controls.begin(), t.controls.end(),
                                        [buddy](const ControlTemplate& c) { return c.id == buddy; });
        return named != t.controls.end() ? widgets[static_cast<std::size_t>(named - t.controls.begin())]
                                         : nullptr;
    }
    if (!textOf(t.controls[naming].text).contains(QLatin1Char('&')))
        return nullptr;
    // The search starts behind the naming control and depends on template order; widgets that take
    // no focus are passed over.
    const auto next = std::find_if(widgets.begin() + static_cast<std::ptrdiff_t>(naming) + 1, widgets.end(),
                                   [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; });
    return next != widgets.end() ? *next : nullptr;
}

// A label shows its mnemonic once it names a control; the dialog gives every
// label's and group box's letter its focus.
void setMnemonics(QWidget& dialog, const std::vector<QWidget*>& widgets, const DialogTemplate& t) {
    std::vector<MnemonicFocus::Naming> namings;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const ControlKind kind = t.controls[i].kind;
        if (kind != ControlKind::Label && kind != ControlKind::Group)
            continue;
        QWidget* named = namedControl(widgets, t, i);
        // A group box is no QLabel and so gets no buddy; its naming reaches only MnemonicFocus.
        if (auto* label = qobject_cast<QLabel*>(widgets[i]); label && named)
            label->setBuddy(named);
        namings.push_back({widgets[i], named});
    }
    if (!namings.empty())
        new MnemonicFocus(dialog, std::move(namings), {widgets.begin(), widgets.end()});
}

ButtonOrder platformButtonOrder(const QWidget& dialog) {
    const int layout = dialog.style()->styleHint(QStyle::SH_DialogButtonLayout, nullptr, &dialog);
    return layout == QDialogButtonBox::GnomeLayout || layout == QDialogButtonBox::MacLayout
               ? ButtonOrder::AffirmativeLast
               : ButtonOrder::AffirmativeFirst;
}

} // namespace

BuiltDialog buildDialog(QWidget& dialog, const DialogTemplate& t, const ResourceLookup& resources) {
    BuiltDialog built;
    const QFont font = dialogFont();
    dialog.setFont(font);
    dialog.setWindowTitle(textOf(t.caption));
    if (t.menuId)
        if (const MenuTemplate* menu = resources.findMenu(t.menuId)) {
            built.menuBar = buildMenuBar(*menu, &dialog);
            built.clientTop = built.menuBar->sizeHint().height();
        }

    const DialogUnits units(font);
    // The measuring functions hold a reference to this cache, so it must outlive the call to
    // placeControls. The loop below reuses what was drawn for measuring.
    ImageCache images(resources);
    std::vector<DluRect> rects = placeControls(t, metricsFor(font, units, images));
    orderDialogButtons(t, rects, platformButtonOrder(dialog));
    std::vector<QWidget*> widgets;
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& control = t.controls[i];
        // Template coordinates begin at the client area; the shift makes room for the menu bar and
        // is 0 without one.
        const QRect rect = units.toPixels(rects[i]).translated(0, built.clientTop);
        QWidget* widget = createControl(
            control, &dialog, showsImage(control) ? fitted(images.imageOf(control), rect.size()) : QImage());
        setControlIdentity(widget, builtControlId(t, control), controlClassNameOf(control.kind));
        widget->setGeometry(rect);
        widgets.push_back(widget);
    }
    groupRadios(dialog, widgets, t);
    setMnemonics(dialog, widgets, t);

    const QSize client = units.toPixels(t.width, t.height);
    // The template's height covers the client area only, so the menu bar's height is added: 300
    // pixels with a bar of 22 give 322.
    dialog.setFixedSize(client.width(), client.height() + built.clientTop);
    if (built.menuBar)
        built.menuBar->setGeometry(0, 0, client.width(), built.clientTop);
    return built;
}

} // namespace platform::ui
