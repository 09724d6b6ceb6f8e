// A drop-down list whose only choice is a row picked in its open list: the closed control neither
// scrolls with the wheel nor moves on keys (a move key opens the list), so looking through the
// rows never chooses one. Drawn in the classic style, whose closed field shows the list's own
// background and whose open list shows the rows it is given room for.
#pragma once

#include <QComboBox>
#include <functional>

namespace desktop {

class DropList : public QComboBox {
  public:
    // rows: how many rows the open list shows at most.
    DropList(int rows, QWidget* parent);

    // Called with the chosen row's index when the person picks one in the open list.
    void SetChoiceListener(std::function<void(int index)> listener);

    void showPopup() override;
    void hidePopup() override;

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void(int)> listener_;
    bool open_ = false; // the open list is shown, or has just closed on a choice
};

} // namespace desktop
