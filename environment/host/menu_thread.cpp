// The menu's thread and the host's reading of its notifications.
#include "environment/host/menu_thread.h"

#include "platform/shared_data.h"

namespace host {

// The thread starts inside the initialiser list and uses the other members at once, so thread_ has
// to stay the last member declared. The module is captured by reference and must outlive the
// thread.
MenuThread::MenuThread(ModuleLifetime& module, std::function<void()> finished)
    : thread_(winrt::control::Run([this, &module, finished] {
          module.RunTreeApp();
          // Set before the callback, so that whoever it wakes already sees Finished() true.
          finished_ = true;
          if (finished)
              finished();
      })) {
    if (!thread_.Started())
        throw common::Failure(common::Text("cannot start the menu's thread"));
}

MenuThread::~MenuThread() = default;

std::optional<winrt::WindowId> MenuThread::Window() const {
    return winrt::control::WindowOfThread(thread_.Number());
}

common::Message MenuThread::Take(const winrt::control::Notification& notification) {
    if (notification.code == kMenuOpen)
        return common::Text("menu open");
    if (notification.code != kMenuHidden)
        return common::Text("notification %d (%d) from thread %d", notification.code,
                            notification.parameter, notification.from);
    hidden_ = true;
    // A thread that has already ended cannot bring the menu back.
    hidden_for_ = ended_.contains(notification.parameter) ? 0 : notification.parameter;
    return hidden_for_ != 0 ? common::Text("menu hidden until thread %d ends", hidden_for_)
                            : common::Text("menu hidden");
}

bool MenuThread::ThreadEnded(winrt::ThreadNumber thread) {
    // Recorded even when the menu is not hidden, because the two events can come in either order:
    // if thread 7 ends first, a later notice of hiding for 7 is taken as hiding for no thread.
    ended_.insert(thread);
    return hidden_ && hidden_for_ != 0 && thread == hidden_for_;
}

bool MenuThread::BringBackPanel() {
    // Set before posting, since the menu's thread may handle the event at once.
    GLO::GLO_QVARIA.SetInt32(bdcom::kPanelSignalOffset, 1);
    return PostToMenu(kPanelSignalEvent);
}

bool MenuThread::ShowAgain() {
    return PostToMenu(kShowMenuEvent);
}

bool MenuThread::PostToMenu(std::int32_t code) {
    const auto window = Window();
    if (!window || !winrt::control::PostUserEvent(*window, code))
        return false;
    // Cleared only once the event is posted; after a failure the menu still counts as hidden.
    hidden_ = false;
    hidden_for_ = 0;
    return true;
}

bool WaitUntilOpen(const MenuThread& menu, const winrt::control::WakeDescriptor& finished,
                   std::chrono::milliseconds timeout) {
    // The listener refers to the caller's descriptor, so it is removed before returning.
    winrt::control::SetNotificationListener(winrt::kHostThread, [&finished] { finished.Wake(); });
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool open = false;
    for (;;) {
        for (const auto& notification : winrt::control::TakeNotifications())
            open = open || notification.code == kMenuOpen;
        // Measured against a fixed deadline, so repeated wakes do not extend the wait. Rounding up
        // turns 0.4 ms left into 1 rather than 0, which would end the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (open || menu.Finished() || left.count() <= 0)
            break;
        finished.Wait(left);
    }
    winrt::control::SetNotificationListener(winrt::kHostThread, nullptr);
    return open;
}

} // namespace host
