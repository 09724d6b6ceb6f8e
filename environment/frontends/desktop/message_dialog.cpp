/*
 * Translates a runtime message request into a Qt box and the person's answer back into a runtime
 * button. Two constant tables pair the runtime's values with Qt's, and both directions read the
 * same button table, so a button added there is offered and answered alike. MessageDialogOf leaves
 * showing the box to its caller, who hands the chosen button to AnswerOf with the same request.
 */
#include "environment/frontends/desktop/message_dialog.h"

#include <array>

namespace desktop {
namespace {

struct ButtonFace {
    winrt::Button button;
    QMessageBox::StandardButton qt;
};
constexpr std::array kButtons = {
    ButtonFace{winrt::kOk, QMessageBox::Ok}, ButtonFace{winrt::kYes, QMessageBox::Yes},
    ButtonFace{winrt::kNo, QMessageBox::No}, ButtonFace{winrt::kCancel, QMessageBox::Cancel}};

struct IconFace {
    winrt::Icon icon;
    QMessageBox::Icon qt;
};
constexpr std::array kIcons = {IconFace{winrt::Icon::None, QMessageBox::NoIcon},
                               IconFace{winrt::Icon::Information, QMessageBox::Information},
                               IconFace{winrt::Icon::Question, QMessageBox::Question},
                               IconFace{winrt::Icon::Exclamation, QMessageBox::Warning},
                               IconFace{winrt::Icon::Stop, QMessageBox::Critical}};

} // namespace

QMessageBox* MessageDialogOf(const winrt::MessageBoxRequest& request, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    // Without a parent there is no window to block, so the box blocks the whole application.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setWindowTitle(QString::fromStdString(request.caption));
    // "a|b\r\nc" becomes three lines.
    box->setText(QString::fromStdString(request.text)
                     .replace("\r\n", "\n")
                     .replace(QChar('|'), QChar('\n')));
    // A screen reader reads the box as a whole: its caption, then its text.
    box->setAccessibleName(box->windowTitle());
    box->setAccessibleDescription(box->text());
    for (const IconFace& face : kIcons)
        if (face.icon == request.icon)
            box->setIcon(face.qt);
    // Starts empty and gathers the Qt flag of each button whose bit the request has set.
    QMessageBox::StandardButtons buttons;
    for (const ButtonFace& face : kButtons)
        if (request.buttons & face.button)
            buttons |= face.qt;
    // A request that names no button in the table still gets Ok, so the box can be answered.
    box->setStandardButtons(buttons == QMessageBox::NoButton ? QMessageBox::Ok : buttons);
    // A default that the request does not offer is passed over, leaving the choice to Qt.
    for (const ButtonFace& face : kButtons)
        if (request.default_button == face.button && (request.buttons & face.button))
            box->setDefaultButton(face.qt);
    return box;
}

winrt::Button AnswerOf(const winrt::MessageBoxRequest& request,
                       QMessageBox::StandardButton chosen) {
    for (const ButtonFace& face : kButtons)
        if (face.qt == chosen && (request.buttons & face.button))
            return face.button;
    // NoButton and buttons outside the request count as cancelling, even where Cancel was not
    // offered.
    return winrt::kCancel;
}

} // namespace desktop
