#include "platform/ui/CCmdUI.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

void SetBarCheck(CCmdUI& state, const QWidget* bar) {
    // Visible inside its window, also before the window shows.
    state.SetCheck(bar && !bar->isHidden() ? 1 : 0);
}

void ApplyCommandUI(QAction& item, const CCmdUI& state) {
    item.setEnabled(state.IsEnabled());
    const std::optional<int> check = state.Check();
    if (!check)
        return;
    // An item of an exclusive group draws its mark as a radio mark.
    if (state.IsRadio() && !item.actionGroup())
        (new QActionGroup(&item))->addAction(&item);
    item.setCheckable(true);
    item.setChecked(*check != 0);
}
