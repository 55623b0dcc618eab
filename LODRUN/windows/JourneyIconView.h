#pragma once
// The journey list's view in the icon and list styles: tells of a double
// click and of a right click once it has made the row under it current.

#include <QListView>

#include <functional>

class JourneyIconView : public QListView {
public:
    JourneyIconView(QWidget* parent, std::function<void()> doubleClicked,
                    std::function<void(const QModelIndex&, QPoint)> rightClicked);

    // Each label beside its image, as small icons show them, instead of under it.
    void SetLabelsBeside(bool beside);

protected:
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_doubleClicked;
    std::function<void(const QModelIndex&, QPoint)> m_rightClicked;
    bool m_labelsBeside = false;
};
