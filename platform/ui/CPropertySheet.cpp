#include "platform/ui/CPropertySheet.h"

#include "platform/ui/ButtonFocusFrame.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FrameButtons.h"
#include "platform/ui/ScreenRoom.h"
#include "platform/ui/ShownFocus.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWizardPage>

#include <algorithm>
#include <span>

// Holds one page inside the wizard and lets the sheet choose where Next goes;
// the page scrolls when the wizard is smaller than the page. No stop of its
// own between the page's controls and the buttons.
class CPropertySheet::PageFrame : public QWizardPage {
public:
    PageFrame(CPropertySheet& sheet, int index) : m_sheet(sheet), m_index(index) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_area = new QScrollArea(this);
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_area);
    }
    // The page belongs to its owner, who may keep it longer than the sheet.
    ~PageFrame() override {
        m_area->takeWidget();
        if (m_page)
            m_page->setParent(nullptr);
    }
    [[nodiscard]] int nextId() const override { return m_sheet.NextIdFor(m_index); }
    void hold(CPropertyPage& page) {
        m_page = &page;
        m_area->setWidget(&page);
    }
    [[nodiscard]] QScrollArea& area() const { return *m_area; }

private:
    CPropertySheet& m_sheet;
    int m_index;
    QScrollArea* m_area;
    QPointer<CPropertyPage> m_page;
};

namespace {

struct SheetButton {
    QWizard::WizardButton which;
    int id;
    const char* text;
    bool shownByPages; // Back, Next and Finish: SetWizardButtons decides
};

constexpr SheetButton kWizardButtons[] = {
    {QWizard::CustomButton1, ID_WIZBACK, "< &Back", true},
    {QWizard::CustomButton2, ID_WIZNEXT, "&Next >", true},
    {QWizard::CustomButton3, ID_WIZFINISH, "Finish", true},
    {QWizard::CancelButton, IDCANCEL, "Cancel", false},
    {QWizard::HelpButton, IDHELP, "&Help", false},
};

constexpr SheetButton kTabButtons[] = {
    {QWizard::CustomButton1, IDOK, "OK", false},
    {QWizard::CancelButton, IDCANCEL, "Cancel", false},
    {QWizard::CustomButton2, ID_APPLY_NOW, "&Apply", false},
    {QWizard::HelpButton, IDHELP, "&Help", false},
};

// Every button the tab mode shows is one of the wizard mode's too.
constexpr bool wizardModeHoldsTheTabButtons() {
    return std::ranges::all_of(kTabButtons, [](const SheetButton& tab) {
        return std::ranges::any_of(kWizardButtons,
                                   [&](const SheetButton& wizard) { return wizard.which == tab.which; });
    });
}
static_assert(wizardModeHoldsTheTabButtons());

std::span<const SheetButton> buttonsOf(bool wizardMode) {
    if (wizardMode)
        return kWizardButtons;
    return kTabButtons;
}

} // namespace

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, UINT selectPage)
    : QWizard(parent), m_firstPage(static_cast<int>(selectPage)) {
    setWindowTitle(QString::fromStdString(caption));
    platform::ui::setFrameButtons(*this, {});
    setWizardStyle(QWizard::ClassicStyle);
    // The sheet's own buttons stand in for the wizard's, and the sheet chooses their default.
    setOptions(QWizard::HaveCustomButton1 | QWizard::HaveCustomButton2 | QWizard::HaveCustomButton3 |
               QWizard::HaveHelpButton | QWizard::NoDefaultButton);
    // Each mode's buttons, the default ones too (Next, Finish, OK), show the focus that Tab brings them.
    for (const SheetButton& b : kWizardButtons)
        if (auto* shown = qobject_cast<QPushButton*>(button(b.which)))
            platform::ui::showFocusInside(*shown);
    SetUpButtons();
    ConnectButtons();
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::SetUpButtons() {
    QList<QWizard::WizardButton> layout{QWizard::Stretch};
    for (const SheetButton& b : buttonsOf(m_wizardMode)) {
        if (IsLeftOut(b.id))
            continue;
        layout << b.which;
        setButtonText(b.which, QString::fromUtf8(b.text));
        platform::ui::setControlIdentity(button(b.which), b.id, "CButton");
    }
    setButtonLayout(layout);
}

void CPropertySheet::ConnectButtons() {
    connect(this, &QWizard::helpRequested, this, [this] {
        if (!m_wizardMode)
            OnCommand(IDHELP);
    });
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (!m_wizardMode) {
            OnCommand(which == QWizard::CustomButton1 ? IDOK : ID_APPLY_NOW);
            return;
        }
        switch (which) {
        case QWizard::CustomButton1:
            OnBack();
            break;
        case QWizard::CustomButton2:
            OnNext();
            break;
        case QWizard::CustomButton3:
            OnFinish();
            break;
        default:
            break;
        }
    });
    // The wizard lays its buttons out again on every move: the pages' choice holds.
    connect(this, &QWizard::currentIdChanged, this, [this] { ApplyWizardButtons(); });
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_tabs)
        AddTab(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

QAbstractButton* CPropertySheet::GetSheetButton(int id) const {
    for (const SheetButton& b : buttonsOf(m_wizardMode))
        if (b.id == id)
            return button(b.which);
    return nullptr;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
    m_wizardButtons = flags;
    ApplyWizardButtons();
}

bool CPropertySheet::IsLeftOut(int buttonId) const {
    if (m_wizardMode)
        return false;
    return (buttonId == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW) != 0) ||
           (buttonId == IDHELP && (m_psh.dwFlags & PSH_HASHELP) == 0);
}

void CPropertySheet::ApplyWizardButtons() {
    if (!m_wizardMode)
        return;
    const bool finishShown = (m_wizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    button(QWizard::CustomButton1)->setEnabled((m_wizardButtons & PSWIZB_BACK) != 0);
    button(QWizard::CustomButton2)->setVisible(!finishShown);
    button(QWizard::CustomButton2)->setEnabled((m_wizardButtons & PSWIZB_NEXT) != 0);
    button(QWizard::CustomButton3)->setVisible(finishShown);
    button(QWizard::CustomButton3)->setEnabled((m_wizardButtons & PSWIZB_FINISH) != 0);
    // Enter presses the one shown of Next and Finish, while it is enabled.
    if (auto* next = qobject_cast<QPushButton*>(button(QWizard::CustomButton2)))
        next->setDefault(!finishShown);
    if (auto* finish = qobject_cast<QPushButton*>(button(QWizard::CustomButton3)))
        finish->setDefault(finishShown);
}

void CPropertySheet::KeepHiddenButtonsHidden() {
    // The wizard shows every button of its layout whenever it lays them out:
    // a button hidden while the sheet was made leaves the layout.
    QList<QWizard::WizardButton> layout{QWizard::Stretch};
    for (const SheetButton& b : buttonsOf(m_wizardMode))
        if (b.shownByPages || button(b.which)->isVisibleTo(this))
            layout << b.which;
    setButtonLayout(layout);
}

void CPropertySheet::MakeFrames() {
    if (!m_frames.empty())
        return;
    // The wizard takes its size from its pages before their windows are made.
    m_pageRoom = LargestPage();
    for (int index = 0; index < GetPageCount(); ++index) {
        auto* frame = new PageFrame(*this, index);
        setPage(index, frame);
        m_frames.push_back(frame);
    }
}

QSize CPropertySheet::LargestPage() const {
    const platform::ui::DialogUnits units(platform::ui::dialogFont());
    QSize largest;
    for (const CPropertyPage* page : m_pages)
        if (const auto* dialog = page->Resources().findDialog(page->GetTemplateId()))
            largest = largest.expandedTo(units.toPixels(dialog->width, dialog->height));
    return largest;
}

void CPropertySheet::FitToFrame(const QWidget& frame) {
    // The wizard sizes itself from its pages once: the frame's room is given to it here.
    constexpr int kMargin = 11;
    const QSize smallestPages(120, 80);
    const QSize buttons(2 * kMargin, button(QWizard::CancelButton)->sizeHint().height() + 4 * kMargin);
    SetPagesRoom(m_pageRoom);
    const QSize natural = frame.minimumSizeHint().expandedTo(frame.minimumSize()) + buttons;
    // A window opens within its screen: where it would not fit, its pages give way and scroll.
    const QSize over = (natural - platform::ui::screenRoomFor(*this)).expandedTo(QSize(0, 0));
    SetPagesRoom((m_pageRoom - over).expandedTo(smallestPages));
    setMinimumSize(minimumSize().expandedTo(natural - over));
    platform::ui::keepWithinScreen(*this);
}

void CPropertySheet::SetPagesRoom(const QSize& room) {
    if (m_tabs)
        m_tabs->setMinimumSize(room);
    for (PageFrame* frame : m_frames)
        frame->area().setMinimumSize(room);
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty())
        return -1;
    m_endResult.reset();
    SetUpButtons();
    if (!m_wizardMode)
        return RunTabbed();
    MakeFrames();
    OnInitDialog();
    if (m_endResult)
        return *m_endResult;
    if (m_active < 0)
        return -1;
    FitToFrame(*m_frames[static_cast<std::size_t>(m_active)]);
    // As the buttons a page set while the sheet was being made.
    ApplyWizardButtons();
    KeepHiddenButtonsHidden();
    m_running = true;
    const int result = exec();
    m_running = false;
    return m_endResult.value_or(result);
}

void CPropertySheet::EndDialog(int result) {
    m_endResult = result;
    if (m_running)
        done(result);
}

BOOL CPropertySheet::OnInitDialog() {
    if (m_wizardMode)
        MoveTo(m_firstPage, kForward);
    else
        ActivateFirstTab();
    return TRUE;
}

void CPropertySheet::OnClose() {
    reject();
}

void CPropertySheet::EnableCloseCommand(bool enable) {
    platform::ui::FrameButtons buttons = platform::ui::frameButtons(*this);
    buttons.close = enable;
    platform::ui::setFrameButtons(*this, buttons);
}

void CPropertySheet::closeEvent(QCloseEvent* event) {
    // Only the sheet's own handler may end it.
    event->ignore();
    OnClose();
}

void CPropertySheet::showEvent(QShowEvent* event) {
    QWizard::showEvent(event);
    if (CPropertyPage* page = GetActivePage())
        FocusInto(*page);
}

void CPropertySheet::reject() {
    if (!m_wizardMode) {
        OnCommand(IDCANCEL);
        return;
    }
    const QAbstractButton* cancel = button(QWizard::CancelButton);
    if (cancel->isVisibleTo(this) && cancel->isEnabled())
        EndDialog(IDCANCEL);
}

int CPropertySheet::TargetOf(LRESULT answer, Direction direction) const {
    if (answer == 0)
        return m_active + direction;
    const auto found = std::find_if(m_pages.begin(), m_pages.end(), [answer](const CPropertyPage* page) {
        return static_cast<LRESULT>(page->GetTemplateId()) == answer;
    });
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

void CPropertySheet::OnNext() {
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    const LRESULT answer = page->OnWizardNext();
    if (m_endResult || answer == -1)
        return;
    const int target = TargetOf(answer, kForward);
    if (target < 0 || !page->OnKillActive() || m_endResult)
        return;
    MoveTo(target, kForward);
}

void CPropertySheet::OnBack() {
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    const LRESULT answer = page->OnWizardBack();
    if (m_endResult || answer == -1)
        return;
    const int target = TargetOf(answer, kBackward);
    if (target < 0 || !page->OnKillActive() || m_endResult)
        return;
    MoveTo(target, kBackward);
}

void CPropertySheet::OnFinish() {
    CPropertyPage* page = GetActivePage();
    if (page && page->OnWizardFinish() && !m_endResult)
        EndDialog(ID_WIZFINISH);
}

bool CPropertySheet::MoveTo(int target, Direction direction) {
    for (int index = target; index >= 0 && index < GetPageCount(); index += direction) {
        if (Activate(index)) {
            ShowPage(index);
            return true;
        }
        if (m_endResult)
            return false;
    }
    return false;
}

bool CPropertySheet::Activate(int index) {
    CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    PageFrame* frame = m_frames[static_cast<std::size_t>(index)];
    if (!page->HasWindow()) {
        if (!CreatePage(*page, *frame))
            return false;
        frame->hold(*page);
    }
    return !m_endResult && page->OnSetActive();
}

bool CPropertySheet::CreatePage(CPropertyPage& page, QWidget& frame) {
    // A page without a parent is a window of its own: it becomes the frame's child first.
    page.setParent(&frame, Qt::Widget);
    if (!page.Create(&frame))
        return false;
    page.ForwardLabelClicks();
    page.show();
    // A dialog centres itself on its parent when it shows: the page sits at the frame's corner.
    page.move(0, 0);
    return true;
}

void CPropertySheet::ShowPage(int index) {
    if (!m_running) {
        setStartId(index);
    } else if (visitedIds().contains(index)) {
        while (currentId() != index && visitedIds().size() > 1)
            back();
    } else {
        m_forwardTarget = index;
        next();
    }
    m_active = index;
    ApplyWizardButtons();
    FocusInto(*m_pages[static_cast<std::size_t>(index)]);
}

void CPropertySheet::FocusInto(CPropertyPage& page) {
    if (QWidget* first = page.FirstTabStop()) {
        platform::ui::showFocusOn(*first, Qt::TabFocusReason);
        return;
    }
    // Else the focus would stay with a control of the page that went, which
    // keeps taking keys while hidden.
    QPushButton* enter = DefaultButton();
    if (enter && enter->isVisibleTo(this) && enter->isEnabled())
        platform::ui::showFocusOn(*enter, Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QPushButton* CPropertySheet::DefaultButton() const {
    for (const SheetButton& b : buttonsOf(m_wizardMode))
        if (auto* shown = qobject_cast<QPushButton*>(button(b.which)); shown && shown->isDefault())
            return shown;
    return nullptr;
}

int CPropertySheet::NextIdFor(int frame) const {
    if (m_forwardTarget >= 0)
        return m_forwardTarget;
    return frame + 1 < GetPageCount() ? frame + 1 : -1;
}

void CPropertySheet::SetWizardMode() {
    m_wizardMode = true;
    SetUpButtons();
}
