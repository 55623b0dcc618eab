/*
 * Builds the Qt widget for a control template. A constant table pairs a control kind with a class
 * name and a maker function, and both public functions read from that table, so a widget and its
 * reported class come from the same row. The makers share one signature, which is why some leave
 * the template or the image unnamed. Once the maker returns, createControl applies the styles that
 * can concern any kind: notify and hidden. Widgets are created under the given parent, which owns
 * them, and createControl itself attaches no control id to the result.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/CalendarKeys.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DropDownList.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/MultiLineEdit.h"
#include "platform/ui/OneStopPicker.h"
#include "platform/ui/PickerFormats.h"
#include "platform/ui/SliderFill.h"
#include "platform/ui/SliderKeys.h"
#include "platform/ui/StringViewText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace platform::ui {
namespace {

// The qualified call reaches the textOf of the enclosing namespace; the bare name would find this
// overload first and hide that one.
QString textOf(const ControlTemplate& control) {
    return platform::ui::textOf(control.text);
}

// Styles are bit masks, and one shared bit is enough for true.
bool has(const ControlTemplate& control, ControlStyle style) {
    return (control.style & style) != 0;
}

QWidget* makeLabel(const ControlTemplate& c, QWidget* parent, const QImage&) {
    auto* label = new QLabel(textOf(c), parent);
    // Qt would otherwise guess whether the text is rich text, and a caption with markup-like
    // characters could lose them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Centring wins when a template sets both alignment styles; left is what remains when it sets
    // neither.
    const Qt::Alignment across = has(c, kCentred)        ? Qt::AlignHCenter
                                 : has(c, kRightAligned) ? Qt::AlignRight
                                                         : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    return label;
}

QWidget* makeImage(const ControlTemplate&, QWidget* parent, const QImage& image) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // A null image leaves the label empty, so the control still gets its widget.
    if (!image.isNull())
        label->setPixmap(QPixmap::fromImage(image));
    return label;
}

QWidget* makeGroup(const ControlTemplate& c, QWidget* parent, const QImage&) {
    return new GroupBox(textOf(c), parent);
}

QWidget* makePushButton(const ControlTemplate& c, QWidget* parent, const QImage&) {
    auto* button = new QPushButton(textOf(c), parent);
    button->setDefault(c.kind == ControlKind::DefaultPushButton);
    return button;
}

QWidget* makeCheckBox(const ControlTemplate& c, QWidget* parent, const QImage&) {
    return new QCheckBox(textOf(c), parent);
}

QWidget* makeRadioButton(const ControlTemplate& c, QWidget* parent, const QImage&) {
    auto* radio = new QRadioButton(textOf(c), parent);
    // The builder groups radios as the template does, not by parent.
    radio->setAutoExclusive(false);
    return radio;
}

QWidget* makeEdit(const ControlTemplate& c, QWidget* parent, const QImage&) {
    auto* edit = new QLineEdit(textOf(c), parent);
    edit->setReadOnly(has(c, kReadOnly));
    // The pattern matches an empty text too, so a cleared field still counts as acceptable input.
    // The edit is the validator's parent and deletes it.
    if (has(c, kDigitsOnly))
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* makeMultiLineEdit(const ControlTemplate& c, QWidget* parent, const QImage&) {
    auto* edit = new MultiLineEdit(textOf(c), has(c, kWantReturn), parent);
    edit->setReadOnly(has(c, kReadOnly));
    return edit;
}

QWidget* makeDropDownList(const ControlTemplate&, QWidget* parent, const QImage&) {
    return new DropDownList(parent);
}

QWidget* makeComboBox(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // setEditable has to come first: a combo box that is not editable has no line edit, and
    // lineEdit() would return null. With an id of its own the inner field counts as a control
    // window below the combo box instead of a part that is looked through.
    setControlIdentity(combo->lineEdit(), kComboEditId, "CTempWnd");
    return combo;
}

QWidget* makeListView(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    // Qt may then measure one row and reuse its height, which holds only while all rows are
    // equally high.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    // Templates name no columns: the header shows once columns are given
    // titles, instead of Qt's numbering of its one column.
    list->setHeaderHidden(true);
    // Passing the list as context object ends the connection with the list, so the captured
    // pointer cannot outlive it.
    QObject::connect(list->model(), &QAbstractItemModel::headerDataChanged, list,
                     [list] { list->setHeaderHidden(false); });
    return list;
}

QWidget* makeListBox(const ControlTemplate&, QWidget* parent, const QImage&) {
    return new QListWidget(parent);
}

QWidget* makeSlider(const ControlTemplate& c, QWidget* parent, const QImage&) {
    const bool vertical = has(c, kVertical);
    // The style alone does not turn the slider: a vertical one 20 wide and 100 high stands
    // upright, while one 100 wide and 20 high lies flat and is merely inverted. A square or empty
    // rectangle counts as lying, since the height must exceed the width.
    const bool upright = vertical && c.rect.height > c.rect.width;
    auto* slider = new QSlider(upright ? Qt::Vertical : Qt::Horizontal, parent);
    slider->setTickPosition(upright ? QSlider::TicksBothSides : QSlider::TicksBelow);
    // A vertical trackbar laid across a wide rectangle has its top end, its
    // minimum, at the right; the wheel moves the thumb as on any other slider.
    slider->setInvertedAppearance(vertical);
    slider->setInvertedControls(vertical);
    if (vertical)
        fillFromMaximumEnd(*slider);
    moveByKeysAsShown(*slider);
    return slider;
}

QWidget* makeProgressBar(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    // A new progress bar starts in Qt's reset state, below its minimum; this makes it a real zero.
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* makeDatePicker(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* date = new OneStopPicker<QDateEdit>(parent);
    date->setDisplayFormat(numericShortDateFormat(date->locale()));
    date->setCalendarPopup(true);
    new CalendarKeys(*date);
    return date;
}

QWidget* makeTimePicker(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* time = new OneStopPicker<QTimeEdit>(parent);
    time->setDisplayFormat(timeFormatWithSeconds(time->locale()));
    return time;
}

// Another maker's control that has no counterpart here: an empty frame in its place.
QWidget* makeOleControl(const ControlTemplate&, QWidget* parent, const QImage&) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return frame;
}

struct KindEntry {
    ControlKind kind;
    const char* className;
    QWidget* (*make)(const ControlTemplate&, QWidget*, const QImage&);
};

// Several kinds share a class name, so a kind leads to one name but a name does not lead back to
// one kind.
constexpr KindEntry kKinds[] = {
    {ControlKind::Label, "CStatic", makeLabel},
    {ControlKind::Picture, "CStatic", makeImage},
    {ControlKind::Icon, "CStatic", makeImage},
    {ControlKind::Group, "CButton", makeGroup},
    {ControlKind::PushButton, "CButton", makePushButton},
    {ControlKind::DefaultPushButton, "CButton", makePushButton},
    {ControlKind::CheckBox, "CButton", makeCheckBox},
    {ControlKind::RadioButton, "CButton", makeRadioButton},
    {ControlKind::Edit, "CEdit", makeEdit},
    {ControlKind::MultiLineEdit, "CEdit", makeMultiLineEdit},
    {ControlKind::DropDownList, "CComboBox", makeDropDownList},
    {ControlKind::ComboBox, "CComboBox", makeComboBox},
    {ControlKind::ListView, "CListCtrl", makeListView},
    {ControlKind::ListBox, "CListBox", makeListBox},
    {ControlKind::Slider, "CSliderCtrl", makeSlider},
    {ControlKind::ProgressBar, "CProgressCtrl", makeProgressBar},
    {ControlKind::DatePicker, "CDateTimeCtrl", makeDatePicker},
    {ControlKind::TimePicker, "CDateTimeCtrl", makeTimePicker},
    {ControlKind::OleControl, "CTempWnd", makeOleControl},
};

// The kind must have a row in the table, because the entry found is dereferenced straight away; a
// new ControlKind needs its row first. The reference stays valid for the whole run, as the table
// is static.
const KindEntry& entryOf(ControlKind kind) {
    return *std::find_if(std::begin(kKinds), std::end(kKinds),
                         [kind](const KindEntry& e) { return e.kind == kind; });
}

} // namespace

const char* controlClassNameOf(ControlKind kind) {
    return entryOf(kind).className;
}

// The image is passed on whatever the kind is, and makers other than makeImage ignore it.
QWidget* createControl(const ControlTemplate& control, QWidget* parent, const QImage& image) {
    QWidget* widget = entryOf(control.kind).make(control, parent, image);
    setNotifyStyle(widget, has(control, kNotify));
    // An explicit hide() outlasts the showing of the parent; children without it appear together
    // with the parent.
    if (has(control, kHidden))
        widget->hide();
    return widget;
}

} // namespace platform::ui
