// The tree window run as in the window tests, shown through the desktop front end in the host's
// frame instead of the headless driver, which the fixture gets back at the end to close it.
#pragma once

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "environment/frontends/desktop/desktop_front_end.h"
#include "environment/frontends/desktop/tree_rows_model.h"
#include "tests/window/tree_window_fixture.h"

namespace desktoptest {

using namespace std::chrono_literals;

class DesktopFixture : public kevo::test::TreeWindowFixture {
  protected:
    void TearDown() override {
        if (desktop_ && window)
            winrt::SendInput(*window, winrt::Input::CloseWindow());
        desktop_.reset(); // answers open message boxes and uninstalls itself
        if (window) {
            run.Join();
            window.reset();
        }
        winrt::control::InstallFrontEnd(&driver);
        TreeWindowFixture::TearDown();
    }

    // Opens the tree window in the desktop frame and waits until its set-up is done.
    bool OpenOnDesktop(std::uint8_t request = 0) {
        desktop_ = std::make_unique<desktop::DesktopFrontEnd>(
            "KEVO",
            desktop::WindowLook{
                KEVO_IMAGE_DIR,
                [this](const common::Message& w) { warnings.push_back(w.English()); }},
            desktop::FrameActions{[this] { ++quits; },
                                  [this](bool docking) { menu_requests.push_back(docking); },
                                  "keys"});
        run.Start(request);
        Frame().SetPanelThread(run.Thread());
        if (fit_to_screen)
            Frame().FitToScreen({760, 660});
        else
            Frame().resize(760, 660);
        if (frame_place)
            Frame().move(*frame_place);
        Frame().show();
        Frame().activateWindow();
        if (!QTest::qWaitForWindowActive(&Frame()))
            return false;
        const bool shown = QTest::qWaitFor([this] {
            const desktop::WindowWidget* menu = Menu();
            return menu && menu->Shown().opened && menu->Shown().waiting_for_input;
        });
        if (shown)
            window = Menu()->Id();
        return shown;
    }

    desktop::HostFrame& Frame() { return desktop_->Frame(); }
    desktop::WindowWidget* Menu() { return Frame().WidgetOfThread(run.Thread()); }
    const winrt::WindowSnapshot& MenuShown() { return Menu()->Shown(); }

    // The source position of the row with this text; 0 when there is none.
    int PositionOfText(std::string_view text) {
        for (const auto& row : MenuShown().Control(kevo::kList2)->choices)
            if (row.text == text)
                return row.position;
        return 0;
    }

    template <class Widget> Widget* ControlOf(int number) {
        return dynamic_cast<Widget*>(Menu()->ControlWidget(number));
    }

    // Does what the person does, then waits until the window took every input it sent (a
    // double-click sends two, and the window may go idle between them) and is idle again.
    bool Act(const std::function<void()>& action) {
        const std::uint64_t before = MenuShown().version;
        action();
        return QTest::qWaitFor([&] {
            return Menu() && MenuShown().version > before && MenuShown().waiting_for_input &&
                   MenuShown().inputs_taken >= Menu()->InputsSent();
        });
    }

    // A double-click as the windowing system reports it: a click, then the second press as a
    // double-click, then its release.
    static void DoubleClick(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    // The tree view's rectangle of a source position, scrolled into view.
    QRect RowRect(int position) {
        auto* view = ControlOf<QTreeView>(kevo::kList1);
        const QModelIndex index = Menu()->TreeModel(kevo::kList1)->IndexOfPosition(position);
        view->scrollTo(index);
        return view->visualRect(index);
    }

    bool fit_to_screen = false;        // the frame sized as the host sizes it, not 760 × 660
    std::optional<QPoint> frame_place; // where the frame opens; the platform's choice if unset
    std::unique_ptr<desktop::DesktopFrontEnd> desktop_;
    std::vector<std::string> warnings;
    int quits = 0;
    std::vector<bool> menu_requests; // Window → Show the menu, with whether the panel docks
};

} // namespace desktoptest
