/*
 * Drives CDialogEx, the base of the program's dialogs, through translation, exceptions in
 * handlers, tool and status bars, prompts, tooltips and menus. TestDialog adds hooks that run
 * inside the virtual handlers, so a test can throw from them or watch them. The fixture supplies
 * an application, a Dutch text table, attached resources and a recorder for message boxes. Many
 * results can be seen only in the log, so tests call newLog to drop what came before, act, and
 * call it again to read what was added.
 */
#include "Saplow/SaplowResources.h"
#include "Varlok/CUtilitiesException.h"
#include "Varlok/ui/VarlokResources.h"
#include "common/Utility.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SyncIds.h"
#include "tests/Varlok/LanguageTables.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::HasSubstr;
using testing::Not;

namespace {

using namespace saplow::ids;

using testing_support::LanguageTables;
using testing_support::TestApplication;

// The UTF-8 bytes of the not sign, which stands in front of a text that fell back to English.
const std::string kNotSign = "\xC2\xAC";

// Leaves out some texts on purpose, so that the fallback can be seen. The doubled backslash puts a
// backslash and an n into the table, not a line break; the pair separates the prompt from the
// tooltip.
const char* const kDutch = "115\tLodrun-instellingen\n"
                           "34233\tmijl\n"
                           "1123\t&Zakelijk:\n"
                           "36012\tKies de taal:\n"
                           "36013\tNederlands\n"
                           "36015\tCorvantis Synchronisatie\n"
                           "256\t&Beginnen\n"
                           "33009\tDe nieuwste gegevens naar het apparaat halen\\nOphalen\n"
                           "57345\tKlaar\n"
                           "4711\tVerbonden\n";

// The sync program's main window as far as its base is concerned.
class TestDialog : public CDialogEx {
public:
    explicit TestDialog(UINT templateId = IDD_TORVASYNC) : CDialogEx(templateId) {}

    // Its result becomes that of OnInitDialog. An unset hook counts as TRUE.
    std::function<BOOL()> initialise;
    std::function<void(UINT)> onTimer;
    std::function<void(CCmdUI&)> onKeyIndicator;
    // Counts calls of SetupMenu, whose override here does not call the base; the base version has
    // a test of its own.
    int menuSetups = 0;

    void SetupMenu() override { ++menuSetups; }
    [[nodiscard]] UINT IdleTimer() const { return m_nIdleTimer; }
    [[nodiscard]] int ToolTipPromptState() const { return m_nToolTipPromptState; }
    // Runs the idle update at once, so a test need not wait for the idle timer.
    void TriggerKickIdle() { OnKickIdle(0); }

protected:
    // The base goes first, so the hook finds an initialised dialog and may create the bars in it.
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        return initialise ? initialise() : TRUE;
    }
    // The hook runs before the base. An exception from it skips the base call and leaves this
    // override, so it has to be caught further out, which is what the test of throwing handlers
    // relies on.
    void OnTimer(UINT id) override {
        if (onTimer)
            onTimer(id);
        CDialogEx::OnTimer(id);
    }
    void OnUpdateKeyIndicator(CCmdUI& state) override {
        if (onKeyIndicator)
            onKeyIndicator(state);
        CDialogEx::OnUpdateKeyIndicator(state);
    }
};

class DialogEx : public testing::Test {
protected:
    // The trace level is global. It is remembered before it is raised to the level at which the
    // log lines compared below are written, and the destructor puts it back for later tests.
    DialogEx() : m_previousLevel(CurrentTraceLevel()) {
        StoreTraceLevel(TRACE_DEBUG2);
        m_application.setTranslationsManager(&m_tables.manager());
    }
    ~DialogEx() override { StoreTraceLevel(m_previousLevel); }

    // Returns what was logged since the previous call and moves the mark: with 100 characters seen
    // and 140 in the log, it gives the last 40. The min keeps substr from throwing if the log has
    // become shorter than the mark.
    std::string newLog() {
        const std::string text = m_application.logText();
        std::string added = text.substr(std::min(m_logSeen, text.size()));
        m_logSeen = text.size();
        return added;
    }
    // Must come before the dialog is translated, as the language is read from the manager at that
    // time.
    void useDutch() { ASSERT_TRUE(m_tables.manager().SetCurrentLanguage("test", eLangDutch)); }

    int m_previousLevel;
    TestApplication m_application;
    // Built from the application's utilities, so it must stay below m_application. It is also
    // destroyed before it.
    LanguageTables m_tables{{{"nld", kDutch}}, m_application.GetUtilities()};
    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
    std::optional<platform::ui::ResourceAttachment> m_varlok = AttachVarlok();
    std::vector<std::string> m_boxes;
    // Records the text and answers IDOK, so no box waits for a user. It fills m_boxes through this
    // and therefore comes after it.
    platform::ui::MessageBoxHandler m_boxHandler{[this](const std::string& text, UINT) {
        m_boxes.push_back(text);
        return IDOK;
    }};
    std::size_t m_logSeen = 0;
};

// Three outcomes are told apart: a text found in Dutch, a mapped control with no Dutch text, which
// gets the marked English one, and a control missing from the map, which is left alone. The log
// gives ids in decimal and hex, for example 1120 as 0x460.
TEST_F(DialogEx, TranslatesCaptionAndControlsAndMarksTheEnglishFallback) {
    useDutch();
    TestDialog dialog(115);
    ASSERT_TRUE(dialog.Create());
    // Drops what creating the dialog logged, so the checks below see the translation alone.
    newLog();
    dialog.TranslateControls();
    EXPECT_EQ(dialog.GetWindowText(), "Lodrun-instellingen");
    for (int unit : {1120, 1121, 1122})
        EXPECT_EQ(dialog.GetDlgItemText(unit), "mijl");
    EXPECT_EQ(dialog.GetDlgItemText(1123), "&Zakelijk:");
    EXPECT_EQ(dialog.GetDlgItemText(1116), kNotSign + "&Enable travel manager logging");
    EXPECT_EQ(dialog.GetDlgItemText(5125), kNotSign + "&Private:");
    EXPECT_EQ(dialog.GetDlgItemText(1119), "Distances") << "a control the map does not list keeps its text";

    const std::string log = newLog();
    EXPECT_THAT(log, HasSubstr("CDialog: <Lodrun settings> IDD: 115 0x73 - set to <Lodrun-instellingen>"));
    EXPECT_THAT(log, HasSubstr("       CStatic IDC: 1120 0x460 <miles> - set to <mijl>"));
    EXPECT_THAT(
        log, HasSubstr("CButton IDC: 1116 0x45c <&Enable travel manager logging> - *** set to <" + kNotSign));
    EXPECT_THAT(log, HasSubstr("         CEdit IDC: 1012 0x3f4 <> - no dynamic load"));
    EXPECT_THAT(log, HasSubstr("CButton IDC: 1119 0x45f <Distances> - *** unexpected missing IDS ***"));
}

// Builds its own dialog template with an id the program does not use. The combo box has id 1002,
// but its edit field is reported as a separate window with id 1001. The dialog is a plain CDialog,
// since TranslateDialog is a free function.
TEST_F(DialogEx, AComboBoxsEditFieldIsAWindowOfItsOwnAndItsMissingTextIsReported) {
    static constexpr platform::ui::ControlTemplate controls[] = {
        {platform::ui::ControlKind::ComboBox, 1002},
        {platform::ui::ControlKind::Picture, IDC_PICTURE},
    };
    static constexpr platform::ui::DialogTemplate combo{
        9115, "Combo", 100, 40, platform::ui::TemplateForm::Extended, controls};
    static constexpr const platform::ui::DialogTemplate* dialogs[] = {&combo};
    static constexpr platform::ui::ResourceModule module("Test", {dialogs});
    // The attachment must outlive the dialog; without it template 9115 could not be found.
    auto attached = platform::ui::ResourceAttachment::attach(module, platform::ui::ModuleRank::Program);
    CDialog dialog(9115);
    ASSERT_TRUE(dialog.Create());
    newLog();
    TranslateDialog(&dialog, 9115);
    const std::string log = newLog();
    EXPECT_THAT(log, HasSubstr("     CComboBox IDC: 1002 0x3ea <> - no dynamic load"));
    EXPECT_THAT(log, HasSubstr("          CTempWnd IDC: 1001 0x3e9 <> - *** unexpected missing IDS ***"));
    EXPECT_THAT(log, HasSubstr("CStatic IDC: 383 0x17f <> - no text needed"));
}

TEST_F(DialogEx, WithoutTranslationsTheUserIsToldAndTextsStayAsTheyAre) {
    m_application.setTranslationsManager(nullptr);
    TestDialog dialog(115);
    // The box is expected before Create is called, so it comes from the constructor.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"no translations manager"});
    ASSERT_TRUE(dialog.Create());
    dialog.TranslateControls();
    EXPECT_EQ(dialog.GetWindowText(), "Lodrun settings");
    EXPECT_THAT(newLog(), HasSubstr("no CTranslationsManager"));
}

// The using declarations make the base's members public for this check. The loop runs with and
// without a manager because the default constructor must leave both pointers null and show no box
// either way.
TEST_F(DialogEx, TheDefaultConstructorTakesTheMapsOnlyAndTellsTheUserNothing) {
    struct Bare : CDialogEx {
        using CDialogEx::m_pDlgMap;
        using CDialogEx::m_pMenuMap;
        using CDialogEx::m_pTranslations;
        using CDialogEx::m_pUtils;
    };
    for (CTranslationsManager* translations :
         {&m_tables.manager(), static_cast<CTranslationsManager*>(nullptr)}) {
        m_application.setTranslationsManager(translations);
        Bare dialog;
        EXPECT_NE(dialog.m_pDlgMap, nullptr);
        EXPECT_NE(dialog.m_pMenuMap, nullptr);
        EXPECT_EQ(dialog.m_pTranslations, nullptr);
        EXPECT_EQ(dialog.m_pUtils, nullptr);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// The first tick throws the program's own exception and the second a plain int, which is logged
// without a text of its own. The third tick proves that the timer survived both.
TEST_F(DialogEx, AHandlerThatThrowsIsLoggedAndTheDialogCarriesOn) {
    TestDialog dialog;
    int ticks = 0;
    dialog.onTimer = [&](UINT id) {
        // Other timers also arrive here, so ids apart from 7 must not count as ticks.
        if (id != 7)
            return;
        if (++ticks == 1)
            throw CUtilitiesException("the port went away");
        if (ticks == 2)
            throw 42;
    };
    ASSERT_TRUE(dialog.Create());
    dialog.SetTimer(7, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 3000));
    const std::string log = newLog();
    EXPECT_THAT(log, HasSubstr("EXCEPTION: OnTimer: the port went away"));
    EXPECT_THAT(log, HasSubstr("EXCEPTION: OnTimer: Unexpected exception thrown"));

    dialog.onKeyIndicator = [](CCmdUI&) { throw CUtilitiesException("no keyboard"); };
    // The key indicators belong to the status bar, so the bars must exist before an idle update
    // can reach the hook that throws.
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, 0, 0));
    dialog.show();
    dialog.TriggerKickIdle();
    EXPECT_THAT(newLog(), HasSubstr("EXCEPTION: OnUpdateKeyIndicator: no keyboard"));
    EXPECT_TRUE(dialog.isVisible());
}

// The bar for the unknown id 9999 has no buttons but still takes its height. The controls move
// down by the toolbar alone, while the window grows by the toolbar and the status bar together.
TEST_F(DialogEx, BarsWithAMissingToolbarLeaveItEmptyMoveTheControlsDownAndGrowTheWindow) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const QSize before = dialog.size();
    // Taken before the bars are made, since CreateBars moves the controls.
    const QPoint start = dialog.GetDlgItem(IDC_START)->pos();
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, 9999, 0x50402834));
    ASSERT_NE(dialog.GetToolBar(), nullptr);
    ASSERT_NE(dialog.GetStatusBar(), nullptr);
    EXPECT_TRUE(dialog.GetToolBar()->actions().isEmpty());
    const int toolbar = dialog.GetToolBar()->height();
    const int status = dialog.GetStatusBar()->height();
    EXPECT_GT(toolbar, 0);
    EXPECT_EQ(dialog.GetDlgItem(IDC_START)->pos(), start + QPoint(0, toolbar));
    EXPECT_EQ(dialog.size(), before + QSize(0, toolbar + status));
    EXPECT_EQ(dialog.GetStatusBar()->GetCount(), 4);
    EXPECT_EQ(dialog.GetStatusBar()->GetPaneText(0), "Ready");
    EXPECT_NE(dialog.IdleTimer(), 0u) << "a modeless dialog refreshes its bars by a timer";
}

// A toolbar of a program's own: Download, then About.
constexpr UINT kTestToolbarId = 9273;
constexpr UINT kTestToolbarCommands[] = {ID_DOWNLOAD, platform::ui::kToolbarSeparator, ID_ABOUT};
constexpr platform::ui::ToolbarTemplate kTestToolbar{kTestToolbarId, kTestToolbarId, 16, 15,
                                                     kTestToolbarCommands};
constexpr const platform::ui::ToolbarTemplate* kTestToolbars[] = {&kTestToolbar};
// The braces hold the module's lists in order: the dialogs and the list after them are empty, and
// the toolbars come third.
constexpr platform::ui::ResourceModule kToolbarModule("Test", {{}, {}, kTestToolbars});

// Gives the id the sync program uses and gets the same empty bar as an unknown id. The tests that
// need buttons attach kToolbarModule instead.
TEST_F(DialogEx, TheSyncProgramsToolbarIsNoResourceSoItsBarStaysEmpty) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, IDR_SYNC_TOOLBAR, 0x50402834));
    EXPECT_TRUE(dialog.GetToolBar()->actions().isEmpty());
    EXPECT_GT(dialog.GetToolBar()->height(), 0);
}

// Hiding a bar must undo what creating it did to positions and size, and showing it again must
// restore them exactly, so repeated switching does not make the window drift.
TEST_F(DialogEx, AToolbarHasTheButtonsOfItsResourceAndTheBarsCanBeHiddenAndShown) {
    auto attached =
        platform::ui::ResourceAttachment::attach(kToolbarModule, platform::ui::ModuleRank::Program);
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, kTestToolbarId, 0x50402834));
    EXPECT_NE(dialog.GetToolBar()->ButtonOf(ID_DOWNLOAD), nullptr);
    EXPECT_NE(dialog.GetToolBar()->ButtonOf(ID_ABOUT), nullptr);
    const QSize withBars = dialog.size();
    const QPoint start = dialog.GetDlgItem(IDC_START)->pos();
    const int toolbar = dialog.GetToolBar()->height();
    dialog.OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(dialog.GetToolBar()->isHidden());
    EXPECT_EQ(dialog.GetDlgItem(IDC_START)->pos(), start - QPoint(0, toolbar));
    dialog.OnCommand(ID_VIEW_STATUS_BAR);
    // The status bar is hidden by now, so its height is taken from the size hint.
    EXPECT_EQ(dialog.size(), withBars - QSize(0, toolbar + dialog.GetStatusBar()->sizeHint().height()));
    dialog.OnCommand(ID_VIEW_TOOLBAR);
    dialog.OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(dialog.size(), withBars);
    EXPECT_EQ(dialog.GetDlgItem(IDC_START)->pos(), start);

    // Both bars are back at this point, so the menu item for the toolbar must report a check mark.
    CCmdUI state(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(dialog.UpdateCommandUI(state));
    EXPECT_EQ(state.Check(), 1);
}

// An idle update normally sets the state of toolbar buttons. Here the state given to EnableButton
// must survive it, and both directions are tried so that neither passes by chance.
TEST_F(DialogEx, AForcedToolbarStateStopsTheDialogDrivingTheButtons) {
    auto attached =
        platform::ui::ResourceAttachment::attach(kToolbarModule, platform::ui::ModuleRank::Program);
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(FALSE, FALSE, nullptr, 0, kTestToolbarId, 0));
    dialog.show();
    dialog.GetToolBar()->EnableButton(ID_DOWNLOAD, FALSE);
    dialog.TriggerKickIdle();
    EXPECT_FALSE(dialog.GetToolBar()->ButtonOf(ID_DOWNLOAD)->isEnabled());
    dialog.GetToolBar()->EnableButton(ID_DOWNLOAD, TRUE);
    dialog.TriggerKickIdle();
    EXPECT_TRUE(dialog.GetToolBar()->ButtonOf(ID_DOWNLOAD)->isEnabled());
}

// Selecting an item only records its id; the pane changes when OnSetMessageString is called with
// it. Id 0 with flags 0xFFFF is how a closing menu is reported, and it brings back the idle text.
TEST_F(DialogEx, MenuPromptsAndTheIdlePromptShareTheStatusPane) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, 0, 0));
    CDialogExStatusBar& status = *dialog.GetStatusBar();

    dialog.OnMenuSelect(ID_DOWNLOAD, 0);
    EXPECT_EQ(dialog.TrackedId(), 33009u);
    dialog.OnSetMessageString(dialog.TrackedId());
    EXPECT_EQ(status.GetPaneText(0), "Download the latest data to the device");

    dialog.OnMenuSelect(0, 0xFFFF);
    EXPECT_EQ(status.GetPaneText(0), "Ready") << "the menu closed: the idle prompt";
    // From here on this text takes the place of "Ready" whenever the menu closes.
    EXPECT_TRUE(dialog.SetStatusText("Connected to device 00123456"));
    dialog.OnMenuSelect(ID_DOWNLOAD, 0);
    dialog.OnSetMessageString(dialog.TrackedId());
    dialog.OnMenuSelect(0, 0xFFFF);
    EXPECT_EQ(status.GetPaneText(0), "Connected to device 00123456") << "the status text, when there is one";

    // System commands start at 0xF000 in steps of 16, so 0xF060 is number 6 and its prompt id is
    // 0xEF00 plus 6.
    dialog.OnMenuSelect(0xF060, 0);
    EXPECT_EQ(dialog.TrackedId(), 0xEF00u + 6) << "system commands have prompts of their own";
    // The flag 0x0010 marks a popup, so the id is dropped although it is a valid command.
    dialog.OnMenuSelect(ID_DOWNLOAD, 0x0010);
    EXPECT_EQ(dialog.TrackedId(), 0u) << "a popup has no prompt";
}

// One text serves two places: the part before the newline goes to the pane and the part after it
// becomes the tooltip. The prompt state is 1 after a control of the dialog and 2 after a toolbar
// command.
TEST_F(DialogEx, TooltipsShowTheTextAfterTheNewlineAndThePromptBeforeIt) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, IDR_SYNC_TOOLBAR, 0));
    CDialogExStatusBar& status = *dialog.GetStatusBar();
    EXPECT_EQ(dialog.OnToolTipText(IDC_START), "Start download");
    EXPECT_EQ(status.GetPaneText(0), "Download the latest data to the device");
    EXPECT_EQ(dialog.ToolTipPromptState(), 1);
    // Puts the idle prompt back first. Otherwise the next check could not tell an untouched pane
    // from one still showing the earlier prompt.
    dialog.OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(dialog.OnToolTipText(IDC_SERIAL), "") << "a text without a newline has no tooltip";
    EXPECT_EQ(status.GetPaneText(0), "Ready") << "and leaves the pane alone";
    EXPECT_EQ(dialog.OnToolTipText(ID_DOWNLOAD), "Download");
    EXPECT_EQ(dialog.ToolTipPromptState(), 2) << "a toolbar command is no control of the dialog";
}

TEST_F(DialogEx, ModalDialogsHaveNoIdleTimerAndEndAsTheBaseDoes) {
    TestDialog dialog;
    // Starts at 1 so that the 0 expected below must have been read inside the hook, after the bars
    // were made.
    UINT timer = 1;
    dialog.initialise = [&] {
        dialog.CreateBars(TRUE, TRUE, nullptr, 0, IDR_SYNC_TOOLBAR, 0);
        timer = dialog.IdleTimer();
        return TRUE;
    };
    // Runs inside the modal loop; without it DoModal would not return.
    QTimer::singleShot(0, &dialog, [&] { dialog.EndDialog(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(timer, 0u);
    EXPECT_TRUE(dialog.IsModalRun());
}

// OK goes through OnCommand and cancel through the Escape key, and in both cases the window is
// gone while the dialog object still exists.
TEST_F(DialogEx, AModelessDialogDestroysItsWindowOnOkAndCancel) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.OnCommand(IDOK);
    EXPECT_FALSE(dialog.HasWindow());
    TestDialog other;
    ASSERT_TRUE(other.Create());
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(other.HasWindow());
}

TEST_F(DialogEx, TheBaseMenuSetupOnlyLogs) {
    // Uses CDialogEx itself, because TestDialog's override would hide the message. The trace level
    // set here is undone by the fixture's destructor.
    CDialogEx dialog(IDD_TORVASYNC);
    StoreTraceLevel(TRACE_DEBUG1);
    dialog.SetupMenu();
    EXPECT_THAT(newLog(), HasSubstr("CDialogEx::SetupMenu: empty base implementation"));
}

// The status text is set by id and not as a string, which lets it be looked up again in the new
// language. Id 4711 is "Verbonden" in the Dutch table.
TEST_F(DialogEx, ChangingTheLanguageTranslatesAgainAndShowsTheStatusTextInTheNewLanguage) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.CreateBars(TRUE, TRUE, nullptr, 0, 0, 0));
    dialog.TranslateControls();
    EXPECT_TRUE(dialog.SetStatusText(UINT{4711}));
    // ChangeLanguage blocks in a modal dialog, so the choice must be queued beforehand. The timer
    // then finds the chooser as the active modal widget, picks the second row, which is Dutch, and
    // presses OK.
    QTimer::singleShot(0, [] {
        auto* chooser = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->GetDlgItemAs<QListWidget>(7011)->setCurrentRow(1);
        chooser->GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    EXPECT_TRUE(dialog.ChangeLanguage("Select language for Corvantis Software Suite"));
    EXPECT_EQ(m_tables.manager().GetCurrentLanguage(), eLangDutch);
    EXPECT_EQ(dialog.GetWindowText(), "Corvantis Synchronisatie");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_START), "&Beginnen");
    EXPECT_EQ(dialog.menuSetups, 1);
    EXPECT_EQ(dialog.GetStatusBar()->GetPaneText(0), "Verbonden");
}

TEST_F(DialogEx, MenuHelpersEmptyReadFindAndDump) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QWidget* menu = dialog.GetMenu();
    std::string text;
    QMenu* synchronisation = dialog.GetMenu()->actions().front()->menu();
    // The result is the length of the text, and the ampersand counts: "&Exit" gives 5. A separator
    // gives 0 and clears the text left from the call before.
    EXPECT_EQ(GetMenuItemText(synchronisation, ID_EXIT, text, MF_BYCOMMAND), 5);
    EXPECT_EQ(text, "&Exit");
    EXPECT_EQ(GetMenuItemText(synchronisation, 1, text, MF_BYPOSITION), 0) << "a separator";
    EXPECT_EQ(text, "");
    QMenu* holder = nullptr;
    int position = -1;
    // The search goes down into the popups and returns both the menu that holds the item and its
    // place there: the third popup, position 0.
    EXPECT_TRUE(dialog.FindMenuItem(menu, ID_ABOUT, holder, position));
    EXPECT_EQ(holder, dialog.GetMenu()->actions()[2]->menu());
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(dialog.FindMenuItem(menu, 4242, holder, position));

    newLog();
    dialog.WalkMenu("main", menu, 0);
    const std::string log = newLog();
    // The name is padded with blanks, and the check stops before the handle, whose value changes
    // from run to run.
    EXPECT_THAT(log, HasSubstr("WalkMenu: <main                > begin, handle: "));
    EXPECT_THAT(log, HasSubstr("\npopup lvl: 0 pos: 0 st: 610 <&Synchronisation>"));
    EXPECT_THAT(log, HasSubstr("\n lvl: 1 pos: 1 separator"));
    EXPECT_THAT(log, HasSubstr("\n lvl: 1 pos: 0 cmd 669 0x29d st:1 <&Update registration details>"));
    EXPECT_THAT(log, HasSubstr("WalkMenu: completed"));

    // Comes last, because the checks above need the items it removes.
    CDialogEx::EmptyMenu(synchronisation);
    EXPECT_TRUE(synchronisation->actions().isEmpty());
}

} // namespace
