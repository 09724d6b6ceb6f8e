// The frame's status line: the focused control's message, then the selected entry's path in the
// room left.
#pragma once

#include <QWidget>

#include "environment/frontends/desktop/elided_label.h"

namespace desktop {

// The two labels are placed here, without a layout: in one, each new text would have the whole
// frame laid out and painted again, and a search changes the path on every Enter.
class StatusLine : public QWidget {
  public:
    explicit StatusLine(QWidget* parent = nullptr);

    void SetMessage(const QString& message);
    void SetPath(const QString& path);
    QString Message() const { return message_->text(); }
    const QString& Path() const { return path_->FullText(); } // whole, however it is elided

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Place();

    QLabel* message_ = nullptr;
    ElidedLabel* path_ = nullptr;
};

} // namespace desktop
