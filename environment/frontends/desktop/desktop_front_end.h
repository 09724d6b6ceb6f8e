// The desktop front end of the window runtime, on Qt Widgets. The GUI thread (the host's main
// thread) owns every widget; window threads reach it only through the GUI queue: their snapshots
// wait, newest per window, until the GUI thread shows them, and a thread that asks a message box
// blocks until the person answers it there.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "environment/frontends/desktop/gui_queue.h"
#include "environment/frontends/desktop/host_frame.h"
#include "environment/runtime/front_end.h"

namespace desktop {

class DesktopFrontEnd : public winrt::FrontEnd {
  public:
    // On the GUI thread, with the application object made. Installs itself.
    DesktopFrontEnd(const QString& title, WindowLook look, FrameActions actions);
    // Stops first.
    ~DesktopFrontEnd() override;
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    HostFrame& Frame() { return *frame_; }
    // Runs a task on the GUI thread; from any thread.
    void Post(std::function<void()> task) { queue_.Post(std::move(task)); }
    // Shows what is waiting now; on the GUI thread (its event loop does this by itself).
    void ShowPending() { queue_.RunPending(); }
    // Answers open message boxes with Cancel and uninstalls itself; on the GUI thread.
    void Stop();
    // Called on the GUI thread each time it has shown the snapshots that were waiting.
    void SetShownListener(std::function<void()> listener) { shown_listener_ = std::move(listener); }

    void Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) override;
    void WindowClosed(winrt::WindowId window) override;
    winrt::Button AskMessage(const winrt::MessageBoxRequest& request) override;

  private:
    struct Question;
    void ShowSnapshots();
    void Ask(const std::shared_ptr<Question>& question);
    void Answer(Question& question, winrt::Button button);

    std::thread::id gui_thread_;
    std::unique_ptr<HostFrame> frame_;
    GuiQueue queue_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::map<winrt::WindowId, std::shared_ptr<const winrt::WindowSnapshot>> waiting_; // newest
    bool show_posted_ = false;
    std::deque<std::shared_ptr<Question>> questions_; // asked and not answered
    bool stopped_ = false;
    std::function<void()> shown_listener_; // GUI thread only
};

} // namespace desktop
