// The tab mode of the property sheet: one tab per page inside the wizard's
// single frame, and OK, Cancel, Apply and Help below it.

#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWizardPage>

#include <algorithm>

// Holds one page inside its tab, scrolled when the tab is smaller than the
// page; the page's window is made on first activation. No stop of its own
// between the tab bar and the page's first control.
class CPropertySheet::TabFrame : public QScrollArea {
public:
    TabFrame() {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
    }
    // The page belongs to its owner, who may keep it longer than the tab.
    ~TabFrame() override {
        if (QWidget* page = takeWidget())
            page->setParent(nullptr);
        for (QWidget* page : findChildren<CPropertyPage*>(Qt::FindDirectChildrenOnly))
            page->setParent(nullptr);
    }
};

namespace {

// What the tabs take around a page: the tab bar and the frame, as measured
// once they show.
QSize tabChrome(const QTabWidget& tabs) {
    if (tabs.isVisible() && tabs.currentWidget())
        return tabs.size() - tabs.currentWidget()->size();
    constexpr int kFrame = 8;
    return {kFrame, tabs.tabBar()->sizeHint().height() + kFrame};
}

} // namespace

void CPropertySheet::FitTabs() {
    QSize pages = LargestPage();
    // A page that has its window may have outgrown its template (a list widened to its entries).
    for (const CPropertyPage* page : m_pages)
        if (page->HasWindow())
            pages = pages.expandedTo(page->size());
    m_pageRoom = m_pageRoom.expandedTo(pages + tabChrome(*m_tabs));
    m_pageRoom.setWidth(std::max(m_pageRoom.width(), CaptionsWidth()));
    FitToFrame(*m_tabs->parentWidget());
}

int CPropertySheet::CaptionsWidth() const {
    // Every caption whole, without scroll arrows: the tabs are at least as wide as their bar.
    return m_tabs->tabBar()->sizeHint().width() + tabChrome(*m_tabs).width();
}

void CPropertySheet::FitCaptions() {
    // Left as it is unless a caption needs more: refitting would take in the pages shown since.
    if (CaptionsWidth() <= m_pageRoom.width())
        return;
    m_pageRoom.setWidth(CaptionsWidth());
    FitToFrame(*m_tabs->parentWidget());
}

void CPropertySheet::AddBelowPages(QWidget* widget) {
    if (m_tabs)
        m_tabs->parentWidget()->layout()->addWidget(widget);
}

void CPropertySheet::AddAbovePages(QWidget* widget) {
    if (m_tabs)
        if (auto* layout = qobject_cast<QVBoxLayout*>(m_tabs->parentWidget()->layout()))
            layout->insertWidget(0, widget);
}

std::optional<INT_PTR> CPropertySheet::StartTabbed() {
    MakeTabs();
    OnInitDialog();
    if (m_endResult)
        return *m_endResult;
    if (m_active < 0)
        return -1;
    UpdateTabButtons();
    // Sized once, as it opens with its first page and that page's caption:
    // a page larger than its tab scrolls there, and only a longer caption
    // that a page gives its tab on its first visit widens the sheet.
    FitTabs();
    return std::nullopt;
}

BOOL CPropertySheet::Create() {
    if (m_pages.empty() || m_wizardMode)
        return FALSE;
    m_endResult.reset();
    SetUpButtons();
    if (StartTabbed())
        return FALSE;
    m_running = true;
    show();
    return TRUE;
}

BOOL CPropertySheet::DestroyWindow() {
    if (!isVisible())
        return FALSE;
    m_running = false;
    hide();
    return TRUE;
}

INT_PTR CPropertySheet::RunTabbed() {
    if (const std::optional<INT_PTR> ended = StartTabbed())
        return *ended;
    m_running = true;
    const int result = exec();
    m_running = false;
    return m_endResult.value_or(result);
}

void CPropertySheet::MakeTabs() {
    if (m_tabs)
        return;
    auto* frame = new QWizardPage;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(frame);
    // Arrows only when the screen is too narrow for every caption.
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(m_tabs);
    setPage(0, frame);
    setStartId(0);
    for (CPropertyPage* page : m_pages)
        AddTab(page);
    // Room for the pages' templates before any page has its window.
    FitTabs();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    // The sheet's own keys, before any control's: a list of the page would take them for a search.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [this] { StepTab(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated,
            this, [this] { StepTab(-1); });
    if (auto* ok = qobject_cast<QPushButton*>(button(QWizard::CustomButton1)))
        ok->setDefault(true);
}

void CPropertySheet::StepTab(int step) {
    const int count = m_tabs->count();
    if (count > 1)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

void CPropertySheet::AddTab(CPropertyPage* page) {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(new TabFrame, QString::fromStdString(page->GetTabText()));
    if (m_running)
        FitTabs();
    // A first page added to an empty sheet that shows becomes the active one.
    if (m_running && m_active < 0)
        (void)SetActivePage(GetPageCount() - 1);
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    const bool wasActive = index == m_active;
    std::erase(m_modifiedPages, page);
    m_pages.erase(m_pages.begin() + index);
    page->m_sheet = nullptr;
    if (m_tabs) {
        const QSignalBlocker quiet(m_tabs);
        QWidget* frame = m_tabs->widget(index);
        m_tabs->removeTab(index);
        page->hide();
        delete frame;
    }
    if (m_active > index)
        --m_active;
    else if (wasActive) {
        m_active = -1;
        if (m_tabs && GetPageCount() > 0)
            (void)SetActivePage(std::min(index, GetPageCount() - 1));
    }
    UpdateTabButtons();
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return FALSE;
    if (!m_wizardMode && m_tabs) {
        if (index == m_active)
            return TRUE;
        // The tabs may already show it, when a removal moved them there.
        if (m_tabs->currentIndex() != index)
            m_tabs->setCurrentIndex(index);
        else
            OnTabChanged(index);
        return m_active == index ? TRUE : FALSE;
    }
    return MoveTo(index, kForward) ? TRUE : FALSE;
}

void CPropertySheet::ActivateFirstTab() {
    for (int index = std::max(m_firstPage, 0); index < GetPageCount(); ++index) {
        {
            const QSignalBlocker quiet(m_tabs);
            m_tabs->setCurrentIndex(index);
        }
        if (ActivateTab(index) || m_endResult)
            return;
    }
}

void CPropertySheet::SetPageTitle(int index, const std::string& title) {
    if (!m_tabs || !GetPage(index))
        return;
    m_tabs->setTabText(index, QString::fromStdString(title));
    FitCaptions();
}

void CPropertySheet::OnTabChanged(int index) {
    if (m_changingTab)
        return;
    const int previous = m_active;
    CPropertyPage* leaving = GetPage(previous);
    if ((leaving && !leaving->OnKillActive()) || !ActivateTab(index)) {
        m_changingTab = true;
        m_tabs->setCurrentIndex(previous);
        m_changingTab = false;
    }
}

bool CPropertySheet::ActivateTab(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    auto* frame = static_cast<TabFrame*>(m_tabs->widget(index));
    if (!page->HasWindow()) {
        if (!CreatePage(*page, *frame->viewport()))
            return false;
        frame->setWidget(page);
    }
    if (!page->OnSetActive())
        return false;
    m_active = index;
    UpdateTabButtons();
    // Unless the user is going from tab to tab with the keys.
    if (!m_tabs->tabBar()->hasFocus())
        FocusInto(*page);
    return true;
}

BOOL CPropertySheet::OnCommand(UINT id) {
    switch (id) {
    case IDOK:
        if (ApplyPages())
            EndDialog(IDOK);
        return TRUE;
    case IDCANCEL:
        if (CPropertyPage* page = GetActivePage(); page && !page->OnQueryCancel())
            return TRUE;
        for (CPropertyPage* page : m_pages)
            if (page->HasWindow())
                page->OnReset();
        EndDialog(IDCANCEL);
        return TRUE;
    case ID_APPLY_NOW:
        (void)ApplyPages();
        return TRUE;
    default:
        return FALSE;
    }
}

bool CPropertySheet::ApplyPages() {
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    for (int index = 0; index < GetPageCount(); ++index) {
        CPropertyPage* page = GetPage(index);
        if (!page->HasWindow())
            continue;
        if (!page->OnApply()) {
            (void)SetActivePage(index);
            return false;
        }
    }
    m_modifiedPages.clear();
    UpdateTabButtons();
    return true;
}

void CPropertySheet::PageModified(CPropertyPage* page, bool modified) {
    std::erase(m_modifiedPages, page);
    if (modified)
        m_modifiedPages.push_back(page);
    UpdateTabButtons();
}

void CPropertySheet::UpdateTabButtons() {
    if (m_wizardMode)
        return;
    button(QWizard::CustomButton2)->setEnabled(!m_modifiedPages.empty());
    const CPropertyPage* active = GetActivePage();
    button(QWizard::HelpButton)->setEnabled(active && (active->m_psp.dwFlags & PSP_HASHELP) != 0);
}
