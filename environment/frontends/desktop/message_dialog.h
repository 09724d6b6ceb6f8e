// A runtime message box as a Qt message box: its icon, caption, text ("|" starts a new line),
// buttons and default button.
#pragma once

#include <QMessageBox>

#include "environment/runtime/front_end.h"

namespace desktop {

// A box not yet shown, modal to its parent window.
QMessageBox* MessageDialogOf(const winrt::MessageBoxRequest& request, QWidget* parent);

// The runtime's button for the button the person chose; kCancel for one the box did not offer.
winrt::Button AnswerOf(const winrt::MessageBoxRequest& request, QMessageBox::StandardButton chosen);

} // namespace desktop
