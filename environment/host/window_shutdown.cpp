#include "environment/host/window_shutdown.h"

#include <chrono>
#include <thread>

namespace host {
namespace {

using namespace std::chrono_literals;

// A window may open while the others close (a procedure started just before): ask again until
// none is left.
constexpr auto kRecheck = 50ms;

void CloseEveryWindow() {
    for (const auto window : winrt::control::Windows())
        winrt::SendInput(window, winrt::Input::CloseWindow());
}

} // namespace

void EndEveryWindow(MenuThread& menu) {
    while (!menu.Finished()) {
        CloseEveryWindow();
        std::this_thread::sleep_for(kRecheck);
    }
    menu.Join();
    while (!winrt::control::Windows().empty()) {
        CloseEveryWindow();
        std::this_thread::sleep_for(kRecheck);
    }
    winrt::control::JoinStartedThreads();
}

} // namespace host
