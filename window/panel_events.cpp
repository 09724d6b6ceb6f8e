#include "window/panel_events.h"

#include "platform/host.h"
#include "platform/shared_data.h"
#include "window/tree_app_codes.h"

namespace kevo {
namespace {

void ShowTree(winrt::Window& window) {
    winrt::ShowWindow(window);
    winrt::Display(window);
}

void FloatPanel(winrt::Window& window) {
    winrt::SetDockingPositions(window, kDockPanelPositions);
    winrt::SetDockingState(window, kDockFloating);
}

// A hidden panel is shown docked at the left first, so the host's frame takes it back; then it
// floats again and becomes the active window.
void ShowPanel(winrt::Window& window) {
    FloatPanel(window);
    if (winrt::IsHidden(window)) {
        winrt::SetDockingPositions(window, kDockLeftOrFloating);
        winrt::SetDockingState(window, kDockLeft);
        winrt::ShowWindow(window);
    }
    FloatPanel(window);
    winrt::Activate(window);
}

bool PanelSignalSet() {
    return GLO::GLO_QVARIA.GetInt32(bdcom::kPanelSignalOffset) != 0;
}

} // namespace

void TakeUserEvent(winrt::Window& window, std::int32_t code) {
    if (code == host::kShowMenuEvent)
        ShowTree(window);
    else if (code == host::kPanelSignalEvent && PanelSignalSet())
        ShowPanel(window);
}

} // namespace kevo
