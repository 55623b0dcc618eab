// Every template laid out so that a person can fill it in: no text cut off,
// no control over another, group frames around whole controls, each label
// beside or above the control it names, everything inside the client area.
// Checked at the English texts and at texts as long as translations run.

#include "Saplow/SaplowResources.h"
#include "Varlok/CDlgMap.h"
#include "platform/fs/FindFiles.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DialogUnits.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SyncIds.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

using namespace saplow::ids;

// The most room a translation takes: German words run about 30% longer than
// English ones; numbers and the maker's addresses stay as they are. The added
// letters end each line.
std::string lengthened(const std::string& english) {
    // Mail and web addresses are not translated, so they get no extra length.
    if (english.find('@') != std::string::npos || english.starts_with("www."))
        return english;
    std::string longer;
    // Works line by line so that a text of several lines grows in each line that has letters, and
    // keeps its number of lines. An empty text comes back empty.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = english.find('\n', start);
        const std::string line = english.substr(start, end == std::string::npos ? end : end - start);
        std::string letters;
        // The cast matters for UTF-8 texts: a negative char passed to isalpha is undefined
        // behaviour.
        for (char c : line)
            if (std::isalpha(static_cast<unsigned char>(c)))
                letters += c;
        longer += line;
        // Adds 30% of the letter count, rounded up. "Mileage" has 7 letters, (7 * 3 + 9) / 10 = 3,
        // so it becomes "Mileage Mil". A line without letters, such as a number, stays as it is.
        if (!letters.empty())
            longer += ' ' + letters.substr(0, (letters.size() * 3 + 9) / 10);
        if (end == std::string::npos)
            return longer;
        longer += '\n';
        start = end + 1;
    }
}

// The ampersand marks the access key and is not drawn, so it must not count towards the width. The
// text is taken by value because remove() changes it in place.
QString shownText(QString text) {
    return text.remove(QLatin1Char('&'));
}

std::string nameOf(const QWidget* w) {
    return std::to_string(controlId(w).value_or(0)) + " (" + w->metaObject()->className() + " \"" +
           windowText(w) + "\")";
}

// Two controls of a template that the dialog shows in turn, never together:
// the alternate takes the place of the control, or of its field beside its label.
struct ShownInTurn {
    UINT dialog;
    int alternate;
    int control;
};
const ShownInTurn kShownInTurn[] = {
    {103, 384, 383},   // the status log of a session, the picture when idle
    {104, 1095, 1001}, // the serial number as text in user mode, as an edit in database mode
    {234, 5141, 1002}, // the country's name when editing, the list when adding
    {235, 34285, 1002},
};

// The two controls may come in either order, but the dialog must match too, since 1002 has a
// different alternate in 234 than in 235. A control without an id counts as 0, which is in no row.
bool shownInTurn(UINT dialog, const QWidget* a, const QWidget* b) {
    const int first = controlId(a).value_or(0);
    const int second = controlId(b).value_or(0);
    return std::any_of(std::begin(kShownInTurn), std::end(kShownInTurn), [&](const ShownInTurn& pair) {
        return pair.dialog == dialog && ((pair.alternate == first && pair.control == second) ||
                                         (pair.alternate == second && pair.control == first));
    });
}

class LayoutCheck {
public:
    // Controls a template creates hidden take no room.
    LayoutCheck(const CDialog& dialog, const DialogUnits& units)
        : m_dialog(dialog), m_units(units), m_windows(childWindows(const_cast<CDialog*>(&dialog))) {
        // isVisibleTo tells whether a control would show if the dialog did. The dialogs checked
        // here are created but not shown, so isVisible would be false throughout and leave nothing
        // to check.
        std::erase_if(m_windows, [&dialog](const QWidget* w) { return !w->isVisibleTo(&dialog); });
    }

    // Runs the checks over the windows kept by the constructor. The faults gather in a member, so
    // a second call on the same object would report them twice. The result is a copy, which lets
    // the caller loop over it after a temporary LayoutCheck is gone.
    std::vector<std::string> faults() {
        for (QWidget* w : m_windows) {
            checkInsideClientArea(w);
            checkTextFits(w);
            checkBuddy(w);
        }
        // Starting b after a compares each pair once and no window with itself, so an overlap is
        // reported a single time.
        for (std::size_t a = 0; a < m_windows.size(); ++a)
            for (std::size_t b = a + 1; b < m_windows.size(); ++b)
                checkOverlap(m_windows[a], m_windows[b]);
        for (QWidget* w : m_windows)
            if (qobject_cast<QGroupBox*>(w))
                checkGroup(w);
        return m_faults;
    }

private:
    void checkInsideClientArea(QWidget* w) {
        // Control positions are relative to the dialog, whose client area starts ClientTop()
        // pixels down. The rectangle is moved down and shortened by that amount, so a control that
        // reaches above this line is a fault.
        const QRect client(0, m_dialog.ClientTop(), m_dialog.width(),
                           m_dialog.height() - m_dialog.ClientTop());
        if (!client.contains(w->geometry()))
            m_faults.push_back(nameOf(w) + " is outside the client area");
    }

    // Measures the current text in the control's own font, with the rule that suits its kind.
    // Controls of other kinds, such as edits and lists, pass unmeasured.
    void checkTextFits(QWidget* w) {
        const QFontMetrics metrics(w->font());
        const QRect r = w->geometry();
        const auto clipped = [&](const QSize& needed) {
            m_faults.push_back(nameOf(w) + " needs " + std::to_string(needed.width()) + " x " +
                               std::to_string(needed.height()) + " pixels, has " + std::to_string(r.width()) +
                               " x " + std::to_string(r.height()));
        };
        // A label with a picture is left out, as it has no text to cut off.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            // Wraps the text at the label's own width, with a height no text here reaches, so that
            // the result shows how tall the wrapped text is. A single word wider than the label
            // cannot wrap and makes the result too wide instead.
            const QRect needed = metrics.boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap,
                                                      shownText(label->text()));
            if (needed.width() > r.width() || needed.height() > r.height())
                clipped(needed.size());
        } else if (auto* check = qobject_cast<QAbstractButton*>(w);
                   check && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
            // The box or circle takes its room first. Without a text that is the full need,
            // otherwise the style's spacing and the text on one line are added.
            const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            const int needed = check->text().isEmpty()
                                   ? indicator
                                   : indicator + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                                         metrics.horizontalAdvance(shownText(check->text()));
            // These texts are measured as one line, so one line's height is what the control must
            // offer.
            if (needed > r.width() || metrics.height() > r.height())
                clipped({needed, metrics.height()});
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The style's margin counts on both sides of the text. Only the width is tested, so
            // the height is reported as needing what it has.
            const int needed = metrics.horizontalAdvance(shownText(button->text())) +
                               2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin);
            if (needed > r.width())
                clipped({needed, r.height()});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // The title sits in the frame's top line and needs some of that line beside it, here
            // 12 dialog units. A frame without a title needs no such room.
            const int needed = metrics.horizontalAdvance(shownText(group->title())) + m_units.toPixelsX(12);
            if (!group->title().isEmpty() && needed > r.width())
                clipped({needed, r.height()});
        }
    }

    // Beside: on the same line, a little to the left. Above: a little higher, level on the left.
    void checkBuddy(QWidget* w) {
        auto* label = qobject_cast<QLabel*>(w);
        // Labels that name no field, and controls that are not labels, have nothing to stand
        // beside.
        if (!label || !label->buddy())
            return;
        const QRect l = label->geometry();
        const QRect b = label->buddy()->geometry();
        // QRect::right() is the last pixel inside, hence the extra 1. A label at 10 and 30 wide
        // ends at 39; with its field at 42 the gap is 42 - 39 - 1 = 2 pixels. A negative gap means
        // that the field does not start clear of the label.
        const int gapAcross = b.left() - l.right() - 1;
        // The label's middle has to fall within the height of the field, so a one-line label may
        // stand anywhere along a taller list.
        const bool beside = gapAcross >= 0 && gapAcross <= m_units.toPixelsX(8) &&
                            l.center().y() >= b.top() && l.center().y() <= b.bottom();
        const int gapDown = b.top() - l.bottom() - 1;
        const bool above = gapDown >= 0 && gapDown <= m_units.toPixelsY(4) &&
                           std::abs(b.left() - l.left()) <= m_units.toPixelsX(4);
        if (!beside && !above)
            m_faults.push_back(nameOf(label) + " is not next to " + nameOf(label->buddy()));
        // Both lists follow the order of m_windows, so equal membership compares equal, also with
        // nested frames. This catches a label left outside the frame that holds its field, even if
        // the two are close together.
        if (groupsOf(label) != groupsOf(label->buddy()))
            m_faults.push_back(nameOf(label) + " and " + nameOf(label->buddy()) + " are in different groups");
    }

    // A group frame may hold other controls whole; nothing else overlaps but
    // what is shown in turn.
    void checkOverlap(QWidget* a, QWidget* b) {
        if (!a->geometry().intersects(b->geometry()) || shownInTurn(m_dialog.GetTemplateId(), a, b))
            return;
        // Either of the two may be the frame, so both orders are tried. The frame must hold the
        // other control whole: one that crosses its edge is still reported, while a frame nested
        // in another passes.
        for (auto [frame, other] : {std::pair{a, b}, std::pair{b, a}})
            if (qobject_cast<QGroupBox*>(frame) && frame->geometry().contains(other->geometry()))
                return;
        m_faults.push_back(nameOf(a) + " overlaps " + nameOf(b));
    }

    // Members stand clear of the frame and of its title.
    void checkGroup(QWidget* group) {
        const std::vector<QWidget*> members = membersOf(group);
        if (members.empty())
            m_faults.push_back(nameOf(group) + " frames nothing");
        // contentsRect() is in the group's own coordinates, while the members' geometry is in the
        // dialog's, so it is moved by the group's position first. Members are picked by the outer
        // rectangle and must then fit this smaller one.
        const QRect inside = group->contentsRect().translated(group->pos());
        for (QWidget* member : members)
            if (!inside.contains(member->geometry()))
                m_faults.push_back(nameOf(member) + " touches the frame of " + nameOf(group));
    }

    // Counts by position, since the frame is not the parent of the controls inside it. Controls of
    // a nested frame, and that frame itself, belong to the outer one as well.
    std::vector<QWidget*> membersOf(QWidget* group) const {
        std::vector<QWidget*> members;
        for (QWidget* w : m_windows)
            if (w != group && group->geometry().contains(w->geometry()))
                members.push_back(w);
        return members;
    }

    std::vector<QWidget*> groupsOf(QWidget* control) const {
        std::vector<QWidget*> groups;
        for (QWidget* w : m_windows)
            if (qobject_cast<QGroupBox*>(w) && w != control && w->geometry().contains(control->geometry()))
                groups.push_back(w);
        return groups;
    }

    // The dialog and the units are held by reference and the windows by plain pointer, so the
    // dialog must outlive the check.
    const CDialog& m_dialog;
    const DialogUnits& m_units;
    std::vector<QWidget*> m_windows;
    std::vector<std::string> m_faults;
};

// The string tables shipped beside the programs, English first.
std::vector<platform::StringTable> shippedTables() {
    std::vector<platform::StringTable> tables;
    const std::string folder = platform::programFolder();
    const auto load = [&](const std::string& name) {
        // A table that cannot be loaded is left out without a message. If none loads, the list is
        // empty and SetUp fails the test.
        if (auto loaded = platform::loadStringTable(platform::joinPath(folder, name)); loaded.table)
            tables.push_back(std::move(*loaded.table));
    };
    // English is loaded by name before the search, because the tests take the front table as the
    // English one and the others as translations. The loop below skips it so that it is not loaded
    // twice.
    load("KTRESeng.str");
    for (const platform::FoundFile& file :
         platform::findFiles(platform::joinPath(folder, "KTRES*.str")).matches)
        if (file.name != "KTRESeng.str")
            load(file.name);
    return tables;
}

class TemplateLayouts : public testing::Test {
protected:
    // The text a control shows in some language, from its English text.
    using Translation = std::function<std::string(DWORD stringId, const std::string& english)>;

    // Builds every template, gives each control with a text the text that
    // the language gives it (the shipped English one where the dialog map
    // names its string, the template's elsewhere) and checks the layout.
    void checkEveryTemplate(const Translation& translated) {
        const DialogUnits units(dialogFont());
        const CDlgMap map;
        for (const DialogTemplate* t : SaplowResources().tables().dialogs) {
            CDialog dialog(t->id);
            ASSERT_TRUE(dialog.Create());
            for (QWidget* w : childWindows(&dialog)) {
                // The map is asked by dialog and control id. Where it has no string, or the
                // English table lacks that string, the text the template built is used instead.
                const DWORD id = map.GetIDS(static_cast<int>(t->id), controlId(w).value_or(0));
                const std::string* shipped = id == CDlgMap::kNotFound ? nullptr : m_tables.front().find(id);
                // The text is set on the control itself because the layout check reads it from
                // there. Controls with no text stay empty, so that lengthening or translating does
                // not fill them.
                if (const std::string english = shipped ? *shipped : windowText(w); !english.empty())
                    setWindowText(w, translated(id, english));
            }
            // An empty rectangle leaves the placing to the program. Such a template fails here,
            // and the assertion leaves this function, so the templates after it are not checked in
            // that run.
            ASSERT_TRUE(std::all_of(t->controls.begin(), t->controls.end(),
                                    [](const ControlTemplate& c) { return !c.rect.isEmpty(); }))
                << "template " << t->id << " leaves a control to the automatic placing";
            // Faults are added as failures that do not stop the loop, so one run lists the faults
            // of many templates together.
            for (const std::string& fault : LayoutCheck(dialog, units).faults())
                ADD_FAILURE() << "template " << t->id << ": " << fault;
        }
    }

    // Calling front() on an empty list would be undefined, and a failed assertion here keeps the
    // test body from running.
    void SetUp() override { ASSERT_FALSE(m_tables.empty()) << "no English table beside the tests"; }

    std::optional<ResourceAttachment> m_saplow = AttachSaplow();
    std::vector<platform::StringTable> m_tables = shippedTables();
};

// What each group frame holds, by the ids of its controls (statics without
// an id of their own are not named).
struct GroupContent {
    UINT dialog;
    std::string_view title;
    std::set<int> members;
};
// Titles are spelt as in the template, ampersand included, and an empty title stands for a frame
// without one. Controls in a nested frame are listed for both frames: 1075 and 1076 of dialog 107
// stand under "Range" and under "&Distance". Ids repeat between dialogs, as 825 does in 133 and
// 134, so a row needs its dialog.
const GroupContent kGroups[] = {
    {104, "Country settings", {37047, 1044, 37048, 1045}},
    {104, "Top speed", {1046, 1054, 1047, 1094}},
    {104, "Odometer", {1096, 1051}},
    {104, "Display", {1055, 1048, 1056, 1049, 1050}},
    {104, "Vehicle", {1071, 1005, 1072, 1073, 1074}},
    {105, "&Volume", {1057, 1060}},
    {105, "&Contrast", {1058, 1061}},
    {105, "Backlight brightness", {1059, 1062, 1063, 1064}},
    {105, "&Sound", {1066, 1031}},
    {105, "Date and time settings", {1067, 37041, 1010}},
    {105, "&Other", {37043, 1003, 1105, 1007, 37044, 1004}},
    {107, "Range", {1077, 37051, 1075, 1076}},
    {107, "&Distance", {1075, 1076}},
    {107, "Heading related settings", {1082, 1081}},
    {107, "Speed related settings", {1078, 1079, 1080}},
    {107, "Location related settings", {1097}},
    {107, "Radar related settings", {1009}},
    {111, "Sensitivity", {5153, 1087, 1089, 5154, 1023, 1090, 5155, 1025, 1091}},
    {111, "&X-band", {1087, 1089}},
    {111, "&K-band", {1023, 1090}},
    {111, "K&a-band", {1025, 1091}},
    {115, "Distances", {1123, 1012, 1120, 1124, 1117, 1121, 5125, 1118, 1122}},
    {117, "Tracking data length", {1017, 1092, 5127}},
    {117, "&Interval", {1017, 1092}},
    {117, "Display", {1019, 1093, 5128}},
    {117, "&Scale", {1019, 1093}},
    {133, "Mileage", {805, 817, 806, 818, 807, 819, 861, 825, 808, 820}},
    {133, "Average speed", {809, 821, 810, 822, 811, 823, 826, 827, 812, 824}},
    {133, "Time", {813, 814, 815, 828, 816}},
    {134, "Date and time", {831, 825, 829, 832, 826, 830}},
    {134, "Journey types", {833, 834, 835, 847}},
    {139, "Columns", {839, 840, 841, 842, 843, 844}},
    {140, "Columns", {847, 848, 849, 850, 851, 852, 853, 854, 855, 856, 844, 858, 859, 857}},
    {IDD_SYNC_SETTINGS, "Devices", {IDC_USB, IDC_USB_DEVICE, IDC_SERIAL_PORT, IDC_PORT, IDC_PORT_DEVICE}},
    {IDD_REG_WELCOME,
     "",
     {IDC_PURCHASE_PROMPT, IDC_PURCHASE_DATE, IDC_REGISTERED_BEFORE, IDC_FIRST_REGISTRATION}},
    {IDD_REG_WELCOME, "Data Protection Act", {IDC_DATA_PROTECTION_TEXT, IDC_NOT_INFORMED, IDC_INFORMED}},
    {IDD_REG_PURCHASE,
     "Magazines",
     {IDC_MAGAZINE_AUTOCAR, IDC_MAGAZINE_AUTO_EXPRESS, IDC_MAGAZINE_CAR, IDC_MAGAZINE_EVO,
      IDC_MAGAZINE_MAX_POWER, IDC_MAGAZINE_TEST_DRIVE, IDC_MAGAZINE_TOP_GEAR, IDC_MAGAZINE_TOP_MARQUE,
      IDC_MAGAZINE_WHAT_CAR, IDC_MAGAZINE_SPECIALIST_OTHER}},
    {IDD_REG_PURCHASE,
     "Newspapers",
     {IDC_NEWSPAPER_DAILY_MAIL, IDC_NEWSPAPER_DAILY_MIRROR, IDC_NEWSPAPER_GUARDIAN, IDC_NEWSPAPER_OBSERVER,
      IDC_NEWSPAPER_TELEGRAPH, IDC_NEWSPAPER_INDEPENDENT, IDC_NEWSPAPER_TIMES, IDC_NEWSPAPER_SUNDAY_TIMES,
      IDC_NEWSPAPER_SUN, IDC_NEWSPAPER_REGIONAL_OTHER}},
    {IDD_REG_PURCHASE,
     "Exhibitions",
     {IDC_EXHIBITION_AUTOSPORT, IDC_EXHIBITION_GOODWOOD_FEST_OF_SPEED, IDC_EXHIBITION_GOODWOOD_REVIVAL,
      IDC_EXHIBITION_MAX_POWER, IDC_EXHIBITION_MOTOR_SHOW_EXCEL, IDC_EXHIBITION_MOTOR_SHOW_NEC,
      IDC_EXHIBITION_MPH, IDC_EXHIBITION_SUPERBIKE, IDC_EXHIBITION_OTHER}},
    {IDD_REG_VEHICLE,
     "About You",
     {IDC_OCCUPATION, IDC_OCCUPATION_LABEL, IDC_AGE_GROUP, IDC_AGE_GROUP_LABEL, IDC_MARITAL_STATUS,
      IDC_MARITAL_STATUS_LABEL, IDC_DRIVES_FOR_JOB}},
    {IDD_REG_VEHICLE,
     "Vehicles at Your Household",
     {IDC_PRIMARY_VEHICLE, IDC_PRIMARY_VEHICLE_LABEL, IDC_SECONDARY_VEHICLE, IDC_SECONDARY_VEHICLE_LABEL,
      IDC_ANNUAL_MILEAGE, IDC_ANNUAL_MILEAGE_LABEL, IDC_DAYS_PER_WEEK, IDC_DAYS_PER_WEEK_LABEL,
      IDC_HOURS_PER_DAY, IDC_HOURS_PER_DAY_LABEL}},
    {IDD_REG_EULA, "Select", {IDC_EULA_ACCEPT, IDC_EULA_DECLINE}},
    {274, "Flags", {1014, 1027, 1028, 5135, 5136, 5137, 5138, 5139}},
    {274, "Debug flags", {1015, 1030, 1031, 5140, 34284, 5142, 5143, 5144}},
    {274, "", {5161, 5165}},
};

TEST_F(TemplateLayouts, EachGroupFramesExactlyTheControlsItNames) {
    for (const GroupContent& expected : kGroups) {
        SCOPED_TRACE(std::to_string(expected.dialog) + " \"" + std::string(expected.title) + "\"");
        CDialog dialog(expected.dialog);
        ASSERT_TRUE(dialog.Create());
        const std::vector<QWidget*> windows = childWindows(&dialog);
        // Takes the first frame with this title, so a title must be unique within its dialog for a
        // row to reach the right one.
        const auto group = std::find_if(windows.begin(), windows.end(), [&](QWidget* w) {
            return qobject_cast<QGroupBox*>(w) && windowText(w) == expected.title;
        });
        ASSERT_NE(group, windows.end());
        std::set<int> framed;
        for (QWidget* w : windows) {
            const int id = controlId(w).value_or(-1);
            // Plain statics share one id, so a set of ids could not tell them apart. The control
            // must lie in the frame whole; one that crosses the edge is missing from the set.
            if (w != *group && id != -1 && id != kPlainStaticId &&
                (*group)->geometry().contains(w->geometry()))
                framed.insert(id);
        }
        // Compares the full sets, so a control that strays into the frame fails as well as one
        // that has left it.
        EXPECT_EQ(framed, expected.members);
    }
}

TEST_F(TemplateLayouts, WhatIsShownInTurnStandsInThePlaceOfTheControl) {
    for (const ShownInTurn& pair : kShownInTurn) {
        SCOPED_TRACE(std::to_string(pair.dialog) + ": " + std::to_string(pair.alternate));
        CDialog dialog(pair.dialog);
        ASSERT_TRUE(dialog.Create());
        const QWidget* control = dialog.GetDlgItem(pair.control);
        const QWidget* alternate = dialog.GetDlgItem(pair.alternate);
        ASSERT_TRUE(control && alternate);
        const std::vector<QWidget*> windows = childWindows(&dialog);
        // Looks for the label that names the control. Whether there is one decides how closely the
        // alternate has to match.
        const auto label = std::find_if(windows.begin(), windows.end(), [&](QWidget* w) {
            auto* text = qobject_cast<QLabel*>(w);
            return text && text->buddy() == control;
        });
        if (label == windows.end()) {
            // With no label to line up with, the alternate must cover exactly the same rectangle.
            EXPECT_EQ(alternate->geometry(), control->geometry());
            continue;
        }
        // Beside a label the two may differ in size, as a text and a list do. They must start at
        // the same left edge, and the label's middle must meet the alternate: a label from 20 to
        // 30 has its middle at 25, which an alternate from 22 to 32 contains.
        EXPECT_EQ(alternate->x(), control->x());
        const int line = (*label)->geometry().center().y();
        EXPECT_TRUE(line >= alternate->geometry().top() && line <= alternate->geometry().bottom())
            << "the label's line " << line << ", the alternate from " << alternate->geometry().top() << " to "
            << alternate->geometry().bottom();
    }
}

TEST_F(TemplateLayouts, EveryTemplateHoldsItsEnglishTexts) {
    checkEveryTemplate([](DWORD, const std::string& english) { return english; });
}

// The widest of the translations present and of English made 30% longer;
// a text that no string names is made longer as well.
TEST_F(TemplateLayouts, EveryTemplateHoldsTheLongestTranslation) {
    const QFontMetrics metrics(dialogFont());
    const auto width = [&](const std::string& text) {
        // No wrapping is asked for, so line breaks in the text are kept and the width is that of
        // its longest line.
        return metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, QString::fromStdString(text)).width();
    };
    checkEveryTemplate([&](DWORD stringId, const std::string& english) {
        std::string widest = lengthened(english);
        // Starts at 1 to pass over the English table. With no other table present, the lengthened
        // English text is what gets checked.
        for (std::size_t language = 1; language < m_tables.size(); ++language)
            if (const std::string* text = m_tables[language].find(stringId);
                text && width(*text) > width(widest))
                widest = *text;
        return widest;
    });
}

} // namespace
