#include "environment/frontends/desktop/drop_list.h"

#include <QKeyEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>

namespace desktop {

DropList::DropList(int rows, QWidget* parent) : QComboBox(parent) {
    // Styles that open the list over the control ignore the row count and draw the closed field
    // as a shaded button; the classic one does neither.
    if (QStyle* classic = QStyleFactory::create("Windows")) {
        classic->setParent(this);
        setStyle(classic);
    }
    setMaxVisibleItems(rows);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (std::exchange(open_, false) && listener_)
            listener_(index);
    });
}

void DropList::SetChoiceListener(std::function<void(int index)> listener) {
    listener_ = std::move(listener);
}

void DropList::showPopup() {
    open_ = true;
    QComboBox::showPopup();
}

// A choice closes the list before it is reported, so the mark outlives the closing by one turn.
void DropList::hidePopup() {
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { open_ = false; });
}

void DropList::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void DropList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
        showPopup();
        return;
    default:
        break;
    }
    // A letter would move the closed control to the next row that starts with it.
    if (!event->text().isEmpty() && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace desktop
