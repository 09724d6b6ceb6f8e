/*
 * Shows a message and a path side by side, giving the message its width first and the path the
 * rest. A changed message or a resize runs Place again, while a new path goes into the label's
 * unchanged rectangle.
 */
#include "environment/frontends/desktop/status_line.h"

#include <QStyle>
#include <algorithm>

namespace desktop {

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent), message_(new QLabel(this)), path_(new ElidedLabel(this)) {
    // Ignored across, so a long message cannot widen the frame.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::SetMessage(const QString& message) {
    if (message_->text() == message)
        return;
    message_->setText(message);
    Place();
}

void StatusLine::SetPath(const QString& path) {
    path_->SetFullText(path);
}

QSize StatusLine::sizeHint() const {
    return {message_->sizeHint().width(),
            std::max(message_->sizeHint().height(), path_->sizeHint().height())};
}

QSize StatusLine::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

// The message as wide as its text, where there is room; the path in what is left.
void StatusLine::Place() {
    // A style may answer with a negative spacing, which counts as none here.
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // In a width of 300, a message 80 wide with spacing 6 takes 86: its label gets 80 and the path
    // the 214 from there on. A message too wide for the line leaves the path no width.
    const int message =
        message_->text().isEmpty() ? 0 : std::min(message_->sizeHint().width() + spacing, width());
    message_->setGeometry(0, 0, std::max(0, message - spacing), height());
    path_->setGeometry(message, 0, width() - message, height());
}

} // namespace desktop
