// The property sheet in tab mode, and the exchanges of check boxes, radio
// groups, drop-down lists and sliders, driven by keys and clicks.

#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ResourceChain.h"
#include "tests/support/Patience.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::ui;

namespace {

// The two radio buttons follow each other and form one group, which is exchanged as a single
// number through the first one's id: 0 for Miles, 1 for Kilometres.
constexpr ControlTemplate kFormControls[] = {
    {ControlKind::CheckBox, 1001, "&Enabled"},
    {ControlKind::RadioButton, 1002, "Miles"},
    {ControlKind::RadioButton, 1003, "Kilometres"},
    {ControlKind::DropDownList, 1004},
    {ControlKind::Slider, 1005},
    {ControlKind::Edit, 1006},
};
constexpr DialogTemplate kFormPage{700, "Form", 180, 100, TemplateForm::Extended, kFormControls};
// A label takes no focus, so pages made from this list have no Tab stop.
constexpr ControlTemplate kOtherControls[] = {{ControlKind::Label, 1010, "Other page"}};
constexpr DialogTemplate kOtherPage{701, "Other", 120, 60, TemplateForm::Extended, kOtherControls};
constexpr DialogTemplate kThirdPage{702, "Third", 120, 60, TemplateForm::Extended, kOtherControls};
constexpr const DialogTemplate* kDialogs[] = {&kFormPage, &kOtherPage, &kThirdPage};
constexpr ResourceModule kModule("TabTest", {kDialogs, {}, {}, {}});

// A page with one variable for each kind of exchange. The starting values differ from what an
// untouched control would show, or stand for no choice, as -1 does for the list. The counter and
// the cancel switch let a test see and steer the calls the sheet makes.
class FormPage : public CPropertyPage {
public:
    FormPage() : CPropertyPage(kFormPage.id) {}

    int enabled = 1;
    int units = 1;
    int choice = -1;
    int position = 30;
    int count = 5;
    int applied = 0;
    bool cancelAllowed = true;

    BOOL OnApply() override {
        ++applied;
        return CPropertyPage::OnApply();
    }
    BOOL OnQueryCancel() override { return cancelAllowed ? TRUE : FALSE; }

protected:
    BOOL OnInitDialog() override {
        // The list gets its items and the slider its range before the base class is called, since
        // that call loads the variables into the controls.
        CComboBox list(GetDlgItem(1004));
        for (const char* text : {"Low", "Medium", "High"})
            list.SetItemData(list.AddString(text), 10);
        CSliderCtrl slider(GetDlgItem(1005));
        slider.SetRange(0, 100);
        slider.SetTicFreq(10);
        return CPropertyPage::OnInitDialog();
    }
    // Runs in both directions: it loads the controls from the variables, and on saving reads them
    // back.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Check(pDX, 1001, enabled);
        DDX_Radio(pDX, 1002, units);
        DDX_CBIndex(pDX, 1004, choice);
        DDX_Slider(pDX, 1005, position);
        // The number travels as text. On loading, count goes into the edit as "5"; on saving,
        // DDX_Text replaces the text with what was typed.
        std::string text = std::to_string(count);
        DDX_Text(pDX, 1006, text);
        if (pDX->m_bSaveAndValidate) {
            const int typed = std::atoi(text.c_str());
            // A number out of range leaves the function here, before count is set. Typing 12
            // therefore brings up the prompt and keeps count at 5.
            DDV_MinMaxInt(pDX, typed, 1, 9);
            count = typed;
        }
    }
};

class PlainPage : public CPropertyPage {
public:
    explicit PlainPage(UINT id) : CPropertyPage(id) {}
};

// A page that gives its tab a caption of its own once its window is made.
class RetitledPage : public CPropertyPage {
public:
    RetitledPage(UINT id, std::string caption) : CPropertyPage(id), m_caption(std::move(caption)) {}

protected:
    BOOL OnInitDialog() override {
        // The base class comes first, and the title is set afterwards by index, which the page has
        // to ask its sheet for.
        CPropertyPage::OnInitDialog();
        GetParentSheet()->SetPageTitle(GetParentSheet()->GetPageIndex(this), m_caption);
        return TRUE;
    }

private:
    std::string m_caption;
};

// Holds a sheet of two pages that is run by a script. The order of the members matters: they are
// destroyed from the last to the first, so the sheet goes before the pages it points to, the
// message handler before the list it writes to, and the resource module last.
class TabbedSheet : public testing::Test {
protected:
    std::optional<ResourceAttachment> attachment = ResourceAttachment::attach(kModule, ModuleRank::Program);
    std::vector<std::string> prompts;
    MessageBoxHandler boxes{[this](const std::string& text, UINT) {
        prompts.push_back(text);
        return IDOK;
    }};
    FormPage form;
    PlainPage other{kOtherPage.id};
    PlainPage third{kThirdPage.id};
    std::unique_ptr<CPropertySheet> sheet = std::make_unique<CPropertySheet>("Settings");

    TabbedSheet() {
        sheet->AddPage(&form);
        sheet->AddPage(&other);
    }

    // Shows the sheet and runs the script inside its modal loop. The script is queued first
    // because DoModal does not return before the sheet ends. A sheet still visible after the
    // script is ended with -2, so a failed ASSERT, which leaves only the script, cannot keep the
    // test waiting. A script that ends the sheet itself gets that result returned instead.
    INT_PTR run(const std::function<void()>& script) {
        QTimer::singleShot(0, sheet.get(), [&] {
            script();
            if (sheet->isVisible())
                sheet->EndDialog(-2);
        });
        return sheet->DoModal();
    }
    // A real click at the middle of the tab, so that the change goes through the same path as a
    // user's.
    void clickTab(int index) {
        QTabBar* bar = sheet->GetTabControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void press(int id) { QTest::mouseClick(sheet->GetSheetButton(id), Qt::LeftButton); }
    // The controls exist only while the form page has its window, so this is called from within a
    // script.
    template <class W> W* control(int id) { return form.GetDlgItemAs<W>(id); }
};

TEST_F(TabbedSheet, ShowsOneTabPerPageWithTheFirstActiveAndItsValuesLoaded) {
    run([&] {
        ASSERT_EQ(sheet->GetTabControl()->count(), 2);
        EXPECT_EQ(sheet->GetTabControl()->tabText(1).toStdString(), "Other");
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_TRUE(control<QCheckBox>(1001)->isChecked());
        EXPECT_TRUE(control<QRadioButton>(1003)->isChecked());
        EXPECT_EQ(control<QComboBox>(1004)->currentIndex(), -1);
        EXPECT_EQ(control<QSlider>(1005)->value(), 30);
        // A page gets its window on its first visit, not when it is added.
        EXPECT_FALSE(other.HasWindow());
        EXPECT_FALSE(sheet->GetSheetButton(ID_APPLY_NOW)->isEnabled());
    });
}

TEST_F(TabbedSheet, KeysAndClicksReachTheVariablesWhenThePageIsLeft) {
    run([&] {
        control<QCheckBox>(1001)->setFocus();
        QTest::keyClick(control<QCheckBox>(1001), Qt::Key_Space);
        control<QRadioButton>(1002)->setFocus();
        QTest::keyClick(control<QRadioButton>(1002), Qt::Key_Space);
        control<QComboBox>(1004)->setFocus();
        // The list starts without a choice: the first Down goes from -1 to 0, the second to 1.
        QTest::keyClick(control<QComboBox>(1004), Qt::Key_Down);
        QTest::keyClick(control<QComboBox>(1004), Qt::Key_Down);
        control<QSlider>(1005)->setFocus();
        QTest::keyClick(control<QSlider>(1005), Qt::Key_PageUp);
        // Leaving the page is what saves its controls into the variables; neither OK nor Apply is
        // pressed in this test.
        clickTab(1);
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        EXPECT_TRUE(other.HasWindow());
    });
    EXPECT_EQ(form.enabled, 0);
    EXPECT_EQ(form.units, 0);
    EXPECT_EQ(form.choice, 1);
    EXPECT_NE(form.position, 30);
}

TEST_F(TabbedSheet, APageWhoseExchangeFailsKeepsItsTabAndTheFocus) {
    run([&] {
        QLineEdit* edit = control<QLineEdit>(1006);
        // The edit holds "5"; without the selection the typed digits would be added to it instead
        // of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, "12");
        clickTab(1);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(sheet->GetTabControl()->currentIndex(), 0);
        press(IDOK);
        EXPECT_TRUE(sheet->isVisible());
    });
    // One prompt for the click on the tab and one for OK. Both stop at the failed exchange, so
    // OnApply is never reached.
    EXPECT_EQ(prompts, std::vector<std::string>(2, "Please enter an integer between 1 and 9."));
    EXPECT_EQ(form.count, 5);
    EXPECT_EQ(form.applied, 0);
}

// A page without a Tab stop gives the focus to OK, the default button, when
// its tab is clicked and when the sheet moves to it.
TEST_F(TabbedSheet, APageWithoutATabStopGivesTheFocusToTheDefaultButton) {
    run([&] {
        QAbstractButton* ok = sheet->GetSheetButton(IDOK);
        for (const bool clicked : {true, false}) {
            // Starts from the edit rather than the first control, so that the check after coming
            // back shows that the focus goes to the page's first control, not to the one last
            // used.
            control<QLineEdit>(1006)->setFocus();
            if (clicked)
                clickTab(1);
            else
                (void)sheet->SetActivePage(1);
            ASSERT_EQ(sheet->GetActiveIndex(), 1);
            EXPECT_EQ(sheet->focusWidget(), ok) << (clicked ? "clicked" : "moved");
            // Brings the form back for the second round as well, since both ways of moving must
            // start from it.
            clickTab(0);
            EXPECT_EQ(sheet->focusWidget(), control<QCheckBox>(1001));
        }
    });
}

TEST_F(TabbedSheet, ApplyIsEnabledByAModifiedPageAndAppliesEveryPageWithAWindow) {
    run([&] {
        // SetModified is what enables Apply. Applying clears that state and, unlike OK, leaves the
        // sheet open.
        form.SetModified(TRUE);
        ASSERT_TRUE(sheet->GetSheetButton(ID_APPLY_NOW)->isEnabled());
        press(ID_APPLY_NOW);
        EXPECT_EQ(form.applied, 1);
        EXPECT_FALSE(sheet->GetSheetButton(ID_APPLY_NOW)->isEnabled());
        EXPECT_TRUE(sheet->isVisible());
    });
}

TEST_F(TabbedSheet, OkAppliesAndEnds) {
    // The sheet is already hidden when the script returns, so run does not end it with -2 and the
    // result is that of OK.
    EXPECT_EQ(run([&] { press(IDOK); }), IDOK);
    EXPECT_EQ(form.applied, 1);
}

TEST_F(TabbedSheet, CancelAsksTheActivePageFirst) {
    form.cancelAllowed = false;
    // Escape is refused while the page forbids it and the sheet stays. The Cancel button is then
    // allowed through, so the result is IDCANCEL.
    EXPECT_EQ(run([&] {
                  QTest::keyClick(sheet.get(), Qt::Key_Escape);
                  EXPECT_TRUE(sheet->isVisible());
                  form.cancelAllowed = true;
                  press(IDCANCEL);
              }),
              IDCANCEL);
}

TEST_F(TabbedSheet, FlagsLeaveOutApplyAndGiveHelp) {
    // Set before the sheet is shown. The Apply button still exists with PSH_NOAPPLYNOW and can be
    // asked for, but it is hidden.
    sheet->m_psh.dwFlags = PSH_NOAPPLYNOW | PSH_HASHELP;
    run([&] {
        EXPECT_FALSE(sheet->GetSheetButton(ID_APPLY_NOW)->isVisible());
        EXPECT_TRUE(sheet->GetSheetButton(IDHELP)->isVisible());
        EXPECT_TRUE(sheet->GetSheetButton(IDOK)->isVisible());
    });
}

TEST_F(TabbedSheet, PagesComeAndGoWhileItShows) {
    run([&] {
        sheet->AddPage(&third);
        ASSERT_EQ(sheet->GetTabControl()->count(), 3);
        clickTab(2);
        EXPECT_EQ(sheet->GetActivePage(), &third);
        // Removing the active page makes its neighbour active: the third page was at 2, the other
        // page is at 1.
        sheet->RemovePage(&third);
        EXPECT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(sheet->GetTabControl()->count(), 2);
        EXPECT_EQ(sheet->GetActivePage(), &other);
        // Removing a page in front of the active one keeps that page active, while its index falls
        // from 1 to 0.
        sheet->RemovePage(0);
        EXPECT_EQ(sheet->GetActivePage(), &other);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
    });
}

// A caption longer than its template's, given as a later tab is first
// visited, shows whole beside the others, with no scroll arrows.
TEST_F(TabbedSheet, ACaptionAPageGivesItsTabOnItsFirstVisitShowsWhole) {
    const std::string caption = "Third, as the page names itself once it has its window, in words longer "
                                "than any page is wide";
    RetitledPage retitled(kThirdPage.id, caption);
    sheet->AddPage(&retitled);
    run([&] {
        clickTab(2);
        ASSERT_EQ(sheet->GetActivePage(), &retitled);
        const QTabBar* bar = sheet->GetTabControl()->tabBar();
        EXPECT_EQ(bar->tabText(2).toStdString(), caption);
        // True when no scroll arrow is visible and each tab lies inside the bar and is wider than
        // its text. QTabBar keeps its arrows as QToolButton children, which is how they are found.
        const auto wholeCaptions = [&] {
            for (const QToolButton* scroll : bar->findChildren<QToolButton*>())
                if (scroll->isVisible())
                    return false;
            for (int tab = 0; tab < bar->count(); ++tab)
                if (!bar->rect().contains(bar->tabRect(tab)) ||
                    bar->tabRect(tab).width() <= bar->fontMetrics().horizontalAdvance(bar->tabText(tab)))
                    return false;
            return true;
        };
        // The sheet may need some turns of the event loop to take its new width, so the condition
        // is waited for.
        EXPECT_TRUE(QTest::qWaitFor(wholeCaptions, static_cast<int>(testing_support::kPatience.count())))
            << "a bar of " << bar->width() << " for captions of " << bar->sizeHint().width();
    });
}

TEST(DropDownWrapper, KeepsItemDataBesideItsItemsAndAnswersErrorsOutOfRange) {
    QComboBox widget;
    CComboBox list(&widget);
    EXPECT_EQ(list.AddString("30"), 0);
    EXPECT_EQ(list.AddString("50"), 1);
    // Inserting at the front moves "30" to 1 and "50" to 2, which is where their data is set next.
    EXPECT_EQ(list.InsertString(0, "0"), 0);
    list.SetItemData(1, 30);
    list.SetItemData(2, 50);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetItemData(2), 50u);
    EXPECT_EQ(list.FindStringExact(-1, "50"), 2);
    EXPECT_EQ(list.SetCurSel(7), CB_ERR);
    // CB_ERR is negative and item data is unsigned, so the error has to be compared after a cast.
    EXPECT_EQ(list.GetItemData(7), static_cast<DWORD_PTR>(CB_ERR));
    // The answer is the number of items left, not an index; "30" moves up to 0.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetLBText(0), "30");
    // A wrapper without a widget answers with an error and can be called all the same.
    EXPECT_EQ(CComboBox(nullptr).AddString("x"), CB_ERR);
}

TEST(SliderWrapper, AVerticalSliderHasItsMinimumAtTheTopAndKeysFollowTheArrows) {
    QSlider widget(Qt::Vertical);
    CSliderCtrl slider(&widget);
    slider.SetRange(0, 100);
    slider.SetPos(50);
    // Qt puts the minimum of a vertical slider at the bottom unless its appearance is inverted.
    // That alone does not turn the keys round, so the Up key is checked separately: it must go
    // towards the top, to less than 50.
    EXPECT_TRUE(widget.invertedAppearance());
    QTest::keyClick(&widget, Qt::Key_Up);
    EXPECT_LT(slider.GetPos(), 50);
}

} // namespace
