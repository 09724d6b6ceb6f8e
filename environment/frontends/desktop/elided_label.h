// A one-line label for a long path: where the room is too short, its first words give way to "…",
// so the end (the selected entry) stays readable and no word is cut.
#pragma once

#include <QLabel>

namespace desktop {

// The text, or "…" and as many of its last words as fit in width pixels with it.
QString ElidedAtWords(const QString& text, const QFontMetrics& metrics, int width);

class ElidedLabel : public QLabel {
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();
    QString full_;
};

} // namespace desktop
