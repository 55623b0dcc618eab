#pragma once
// A view of the journey list's rows that tells of a double click on a row
// and of a right click once it has made the row under it current.

#include <QModelIndex>
#include <QMouseEvent>
#include <QPoint>

#include <functional>
#include <utility>

template <class View> class RowClicks : public View {
public:
    using DoubleClicked = std::function<void()>;
    using RightClicked = std::function<void(const QModelIndex& hit, QPoint screenPosition)>;

    RowClicks(QWidget* parent, DoubleClicked doubleClicked, RightClicked rightClicked)
        : View(parent), m_doubleClicked(std::move(doubleClicked)), m_rightClicked(std::move(rightClicked)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        View::mousePressEvent(event);
        if (event->button() == Qt::RightButton)
            m_rightClicked(this->indexAt(event->position().toPoint()), event->globalPosition().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        View::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && this->indexAt(event->position().toPoint()).isValid())
            m_doubleClicked();
    }

private:
    DoubleClicked m_doubleClicked;
    RightClicked m_rightClicked;
};
