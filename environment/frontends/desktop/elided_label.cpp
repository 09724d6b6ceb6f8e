/*
 * Shortens a label's text from the front and repeats this from the kept full text at each resize,
 * so a wider label gets its words back.
 */
#include "environment/frontends/desktop/elided_label.h"

namespace desktop {

QString ElidedAtWords(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("…");
    // Tries the longest ending first: "a b c" becomes "… b c", then "… c", then the ellipsis
    // alone, even where that is too wide.
    for (qsizetype blank = text.indexOf(' '); blank >= 0; blank = text.indexOf(' ', blank + 1)) {
        const QString shown = ellipsis + text.mid(blank);
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return ellipsis;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Keeps a long text from dictating the label's width in a layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    Elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() {
    setText(ElidedAtWords(full_, fontMetrics(), contentsRect().width()));
}

} // namespace desktop
