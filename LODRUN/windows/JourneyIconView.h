#pragma once
// The journey list's view in the icon and list styles.

#include "LODRUN/windows/RowClicks.h"

#include <QListView>

class JourneyIconView : public RowClicks<QListView> {
public:
    using RowClicks::RowClicks;

    // Each label beside its image, as small icons show them, instead of under it.
    void SetLabelsBeside(bool beside);

protected:
    void initViewItemOption(QStyleOptionViewItem* option) const override;

private:
    bool m_labelsBeside = false;
};
