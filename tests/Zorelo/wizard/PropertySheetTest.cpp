// The wizard layer under the registration wizard: the order in which pages
// are told of moves, jumps by template id, pages that refuse to become
// active or to be left, and a sheet ended while it is being made.

#include "Saplow/SaplowResources.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

#include <QAbstractButton>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace {

using testing::ElementsAre;

using Calls = std::vector<std::string>;

class RecordingPage : public CPropertyPage {
public:
    RecordingPage(UINT templateId, Calls& calls) : CPropertyPage(templateId), m_calls(calls) {}

    BOOL OnSetActive() override {
        record("set");
        CPropertyPage::OnSetActive();
        return activates ? TRUE : FALSE;
    }
    BOOL OnKillActive() override {
        record("kill");
        return leaves ? CPropertyPage::OnKillActive() : FALSE;
    }
    LRESULT OnWizardNext() override {
        record("next");
        return nextAnswer;
    }
    LRESULT OnWizardBack() override {
        record("back");
        return 0;
    }

    bool activates = true;
    bool leaves = true;
    LRESULT nextAnswer = 0;
    std::function<void(CPropertySheet&)> onInit;

protected:
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        if (onInit)
            onInit(*GetParentSheet());
        return TRUE;
    }

private:
    void record(const char* what) { m_calls.push_back(std::to_string(GetTemplateId()) + " " + what); }

    Calls& m_calls;
};

class PropertySheet : public testing::Test {
protected:
    PropertySheet() {
        for (UINT id : {269u, 259u, 264u}) {
            pages.push_back(std::make_unique<RecordingPage>(id, calls));
            sheet->AddPage(pages.back().get());
        }
        sheet->SetWizardMode();
    }

    INT_PTR run(const std::function<void()>& script) {
        QTimer::singleShot(0, sheet.get(), [&] {
            script();
            if (sheet->isVisible())
                sheet->EndDialog(-2);
        });
        return sheet->DoModal();
    }
    void press(int id) { sheet->GetWizardButton(id)->click(); }

    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    Calls calls;
    // The pages outlive the sheet, as a sheet's members do not.
    std::vector<std::unique_ptr<RecordingPage>> pages;
    std::unique_ptr<CPropertySheet> sheet = std::make_unique<CPropertySheet>("Sheet");
};

TEST_F(PropertySheet, NextAsksThePageThenLeavesItAndJumpsToTheNamedPage) {
    pages[0]->nextAnswer = 264;
    pages[1]->activates = false;
    run([&] {
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), 2);
        // Going back, the page that refuses is passed over.
        press(ID_WIZBACK);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
    });
    EXPECT_THAT(calls, ElementsAre("269 set", "269 next", "269 kill", "264 set", "264 back", "264 kill",
                                   "259 set", "269 set"));
}

TEST_F(PropertySheet, APageThatStaysOrRefusesToBeLeftKeepsTheSheetWhereItIs) {
    run([&] {
        pages[0]->nextAnswer = -1;
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        pages[0]->nextAnswer = 0;
        pages[0]->leaves = false;
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
    });
    EXPECT_THAT(calls, ElementsAre("269 set", "269 next", "269 next", "269 kill"));
}

TEST_F(PropertySheet, FinishEndsWithItsIdAndCancelWithIdCancel) {
    EXPECT_EQ(run([&] {
                  sheet->SetWizardButtons(PSWIZB_FINISH);
                  EXPECT_FALSE(sheet->GetWizardButton(ID_WIZNEXT)->isVisible());
                  press(ID_WIZFINISH);
              }),
              ID_WIZFINISH);
    EXPECT_EQ(run([&] { sheet->reject(); }), IDCANCEL);
}

// The finish page's template has no Tab stop: shown first, after Next and
// after Back it gives the focus to the default button, never leaving it with
// a control of the page that went.
TEST_F(PropertySheet, APageWithoutATabStopGivesTheFocusToTheDefaultButtonOnEveryMoveIntoIt) {
    RecordingPage finish(264, calls);
    RecordingPage licence(269, calls);
    CPropertySheet wizard("Wizard");
    wizard.AddPage(&finish);
    wizard.AddPage(&licence);
    wizard.SetWizardMode();
    QTimer::singleShot(0, &wizard, [&] {
        QAbstractButton* next = wizard.GetWizardButton(ID_WIZNEXT);
        EXPECT_EQ(wizard.focusWidget(), next) << "as the sheet opens";
        next->click();
        ASSERT_EQ(wizard.GetActiveIndex(), 1);
        QWidget* accept = licence.GetDlgItem(455);
        EXPECT_EQ(wizard.focusWidget(), accept);
        wizard.GetWizardButton(ID_WIZBACK)->click();
        ASSERT_EQ(wizard.GetActiveIndex(), 0);
        EXPECT_EQ(wizard.focusWidget(), next) << "after Back";
        wizard.EndDialog(-2);
    });
    (void)wizard.DoModal();
}

TEST_F(PropertySheet, ASheetEndedWhileItIsMadeIsNeverShown) {
    pages[0]->onInit = [](CPropertySheet& s) { s.EndDialog(IDCANCEL); };
    bool shown = false;
    EXPECT_EQ(run([&] { shown = true; }), IDCANCEL);
    EXPECT_FALSE(shown);
    EXPECT_EQ(CPropertySheet("Empty").DoModal(), -1);
}

} // namespace
