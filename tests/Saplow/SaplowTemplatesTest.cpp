/*
 * Builds the library's dialogs and menus and compares them with their templates, with the shipped
 * English string table and with the maps that tie controls and menu items to strings. The fixture
 * attaches the library first, because a dialog is created from its id alone. Some tests walk
 * through the full tables, others pin single dialogs whose labels, lists or pictures need care.
 * The last one adds further modules and follows which of them answers for an id.
 */
#include "Saplow/SaplowResources.h"
#include "Varlok/CDlgMap.h"
#include "Varlok/MenuMapTable.h"
#include "Varlok/ui/VarlokResources.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MenuBuilder.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace platform::ui;

namespace {

using namespace saplow::ids;

class SaplowTemplates : public testing::Test {
protected:
    std::optional<ResourceAttachment> m_saplow = AttachSaplow();
};

std::string textOf(std::string_view text) {
    return std::string(text);
}

TEST_F(SaplowTemplates, EveryTemplateBuildsWithItsCaptionSizeAndControlsInTemplateOrder) {
    ASSERT_TRUE(m_saplow);
    const DialogUnits units(dialogFont());
    for (const DialogTemplate* t : SaplowResources().tables().dialogs) {
        SCOPED_TRACE(t->id);
        CDialog dialog(t->id);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.GetWindowText(), textOf(t->caption));
        // Templates measure in dialog units, which depend on the font, so the size is converted
        // before comparing. It covers the client area alone; the dialog is taller by ClientTop().
        const QSize client = units.toPixels(t->width, t->height);
        EXPECT_EQ(dialog.size(), QSize(client.width(), client.height() + dialog.ClientTop()));
        const std::vector<QWidget*> windows = childWindows(&dialog);
        // The loop pairs windows and template entries by index, so the counts must agree first.
        ASSERT_EQ(windows.size(), t->controls.size());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // Compares with the id a control gets when built, which need not be the one written in
            // the template.
            EXPECT_EQ(controlId(windows[i]), builtControlId(*t, t->controls[i])) << "control " << i;
            const QRect area(0, dialog.ClientTop(), client.width(), client.height());
            EXPECT_TRUE(area.contains(windows[i]->geometry())) << "control " << t->controls[i].id;
        }
    }
}

// A label names the field its template gives, also where that field is not
// the next one in template order.
TEST_F(SaplowTemplates, LabelsNameTheFieldsTheirTemplateGives) {
    struct Case {
        UINT dialog;
        std::string label;
        int field;
    };
    for (const Case& c : {Case{111, "Radar &stealth speed:", 1013}, Case{111, "Laser warning time:", 1020},
                          Case{IDD_REG_PERSONAL, "Title: *", IDC_TITLE_LIST},
                          Case{IDD_REG_VEHICLE, "What is your age group?", IDC_AGE_GROUP}}) {
        CDialog dialog(c.dialog);
        ASSERT_TRUE(dialog.Create());
        const std::vector<QWidget*> windows = childWindows(&dialog);
        const auto label = std::find_if(windows.begin(), windows.end(), [&](QWidget* w) {
            return qobject_cast<QLabel*>(w) && windowText(w) == c.label;
        });
        // The label is dereferenced next, so a missing one has to end the test here.
        ASSERT_NE(label, windows.end()) << c.label;
        EXPECT_EQ(qobject_cast<QLabel*>(*label)->buddy(), dialog.GetDlgItem(c.field)) << c.label;
    }
}

TEST_F(SaplowTemplates, TheMapControlIsCreatedHidden) {
    CDialog dialog(135);
    ASSERT_TRUE(dialog.Create());
    // Children of a dialog that is not shown are never visible. Without this call the check on 836
    // would pass for the wrong reason; 834 proves that the showing took effect.
    dialog.show();
    EXPECT_FALSE(dialog.GetDlgItem(836)->isVisible());
    EXPECT_TRUE(dialog.GetDlgItem(834)->isVisible());
}

// Templates name no columns: a list shows its header once columns are given.
TEST_F(SaplowTemplates, AListShowsAHeaderOnlyForTheColumnsItIsGiven) {
    CDialog dialog(273);
    ASSERT_TRUE(dialog.Create());
    dialog.show();
    auto* list = dialog.GetDlgItemAs<QTreeWidget>(1098);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isHeaderHidden());
    // Giving the labels sets the number of columns as well, and must bring up the header that was
    // hidden until now.
    list->setHeaderLabels({QStringLiteral("Country"), QStringLiteral("Code")});
    EXPECT_FALSE(list->isHeaderHidden());
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Country"));
    EXPECT_EQ(list->columnCount(), 2);
}

TEST_F(SaplowTemplates, PicturesShowTheLibrarysImagesAndTheMainWindowHasItsMenu) {
    CDialog main(IDD_TORVASYNC);
    ASSERT_TRUE(main.Create());
    ASSERT_NE(main.GetMenu(), nullptr);
    EXPECT_EQ(main.GetMenu()->actions().size(), 3);
    EXPECT_FALSE(main.GetDlgItemAs<QLabel>(IDC_PICTURE)->pixmap().isNull());
    CDialog about(IDD_ABOUT_GENERIC);
    ASSERT_TRUE(about.Create());
    // One list for the whole search: each call makes a list of its own.
    const std::vector<QWidget*> aboutWindows = childWindows(&about);
    EXPECT_TRUE(std::any_of(aboutWindows.begin(), aboutWindows.end(), [](QWidget* w) {
        auto* label = qobject_cast<QLabel*>(w);
        return label && !label->pixmap().isNull();
    }));
}

TEST_F(SaplowTemplates, TheMainWindowsSerialNumberAndVersionAreCentred) {
    CDialog main(IDD_TORVASYNC);
    ASSERT_TRUE(main.Create());
    for (int id : {IDC_SERIAL, IDC_VERSION}) {
        auto* label = main.GetDlgItemAs<QLabel>(id);
        ASSERT_NE(label, nullptr) << id;
        // The alignment also holds the vertical flags, so the mask leaves just the horizontal part
        // to compare.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << id;
    }
}

// The English design texts of the templates and the texts the dialog map
// gives the same controls must agree, or translating to English would change
// them. Statics without an id of their own all take their dialog's first row.
TEST_F(SaplowTemplates, DesignTextsAgreeWithTheEnglishTextsTheMapGives) {
    const auto english =
        platform::loadStringTable(platform::joinPath(platform::programFolder(), "KTRESeng.str"));
    ASSERT_TRUE(english.table);
    const CDlgMap map;
    for (const DialogTemplate* t : SaplowResources().tables().dialogs) {
        // The map files captions under dialog 0, with the template's id in the place of the
        // control's.
        const DWORD caption = map.GetIDS(0, static_cast<int>(t->id));
        if (caption != CDlgMap::kNotFound) {
            EXPECT_EQ(*english.table->find(caption), textOf(t->caption)) << "caption of " << t->id;
        }
        for (const ControlTemplate& c : t->controls) {
            const DWORD id = map.GetIDS(static_cast<int>(t->id), builtControlId(*t, c));
            // Skips controls that the map does not name and those whose template text is empty,
            // such as fields filled at run time. Entries with id -1 would be compared with a row
            // that belongs to another static.
            if (id == CDlgMap::kNotFound || c.text.empty() || c.id == -1)
                continue;
            EXPECT_EQ(*english.table->find(id), textOf(c.text)) << t->id << "/" << c.id;
        }
    }
}

// Flattens a menu into its commands by id, going down into submenus. A submenu's own title gets no
// entry, nor does an action without a command id, such as a separator. merge() keeps the entry
// already present if an id turns up again in a submenu.
std::map<UINT, std::string> commandsOf(const QWidget* menu) {
    std::map<UINT, std::string> commands;
    for (const QAction* action : menu->actions()) {
        if (action->menu())
            commands.merge(commandsOf(action->menu()));
        else if (const auto id = commandId(action))
            commands[*id] = action->text().toStdString();
    }
    return commands;
}

TEST_F(SaplowTemplates, EveryMenuItemTheMenuMapListsExistsWithItsEnglishText) {
    const auto english =
        platform::loadStringTable(platform::joinPath(platform::programFolder(), "KTRESeng.str"));
    ASSERT_TRUE(english.table);
    std::map<UINT, std::map<UINT, std::string>> menus;
    // The built menu lives until the end of this statement, which is long enough because the texts
    // are copied out of it.
    for (const MenuTemplate* menu : SaplowResources().tables().menus)
        menus[menu->id] = commandsOf(buildPopupMenu(*menu).get());
    UINT menu = 0;
    int items = 0;
    for (const MenuMapRow& row : MenuMapRows()) {
        // A row with popup 0 is a header: it names the menu that the rows after it belong to, so
        // the rows must be read in order.
        if (row.popup == 0)
            menu = static_cast<UINT>(row.commandId);
        // Passes over headers and popup rows, leaving the rows of single commands.
        if (row.popup <= 0 || row.previous != -1)
            continue;
        ++items;
        ASSERT_TRUE(menus.count(menu)) << menu;
        const auto item = menus[menu].find(static_cast<UINT>(row.commandId));
        ASSERT_NE(item, menus[menu].end()) << menu << "/" << row.commandId;
        EXPECT_EQ(item->second, *english.table->find(static_cast<DWORD>(row.stringId))) << row.commandId;
    }
    // The count, 71 - 8 - 14 = 49, keeps the test from passing when rows are lost or wrongly
    // skipped, since a skipped row is compared with nothing.
    EXPECT_EQ(items, 49) << "71 rows less 8 headers and 14 popups";
}

TEST_F(SaplowTemplates, TheChainSearchesTheProgramThenSaplowThenVarlok) {
    // Uses an id that the library also holds, so that the caption tells which module answered.
    static constexpr DialogTemplate ownAbout{
        IDD_ABOUT_GENERIC, "The program's own", 100, 50, TemplateForm::Plain, {}};
    static constexpr const DialogTemplate* ownDialogs[] = {&ownAbout};
    static constexpr ResourceModule program("Program", {ownDialogs});
    const ResourceLookup chain;
    EXPECT_EQ(chain.findDialog(IDD_ABOUT_GENERIC)->caption, "About Corvantis Synchronization");
    EXPECT_EQ(chain.findDialog(4005), nullptr) << "the language chooser is the utilities library's";
    auto varlok = AttachVarlok();
    ASSERT_NE(chain.findDialog(4005), nullptr);
    // Asking the library itself searches its own tables alone, so attaching another module changes
    // the chain's answer but not this one.
    EXPECT_EQ(SaplowResources().findDialog(4005), nullptr);
    auto own = ResourceAttachment::attach(program, ModuleRank::Program);
    EXPECT_EQ(chain.findDialog(IDD_ABOUT_GENERIC)->caption, "The program's own");
    // The program's module holds one dialog. Ids it lacks still fall through to the library behind
    // it.
    EXPECT_EQ(chain.findDialog(IDD_TORVASYNC)->caption, "Corvantis Sync");
}

} // namespace
