/*
 * Carries window snapshots and message-box questions from window threads to the widgets of the GUI
 * thread. Publish and WindowClosed queue their work and return, while AskMessage blocks until
 * Answer or Stop marks its question done. One mutex guards the waiting snapshots, the open
 * questions, their answers and the stopped mark; frame and boxes are touched outside it.
 */
#include "environment/frontends/desktop/desktop_front_end.h"

#include <QPointer>

#include "environment/frontends/desktop/message_dialog.h"
#include "environment/runtime/runtime_control.h"

namespace desktop {

namespace {

// Without a window manager nothing gives the keyboard back when a box goes away: the window that
// owned the box takes it again.
void ActivateAgain(QWidget* owner) {
    if (owner && owner->isVisible())
        owner->window()->activateWindow();
}

} // namespace

struct DesktopFrontEnd::Question {
    winrt::MessageBoxRequest request;
    winrt::Button answer = winrt::kCancel;
    bool done = false;
    QPointer<QMessageBox> box; // GUI thread only
};

DesktopFrontEnd::DesktopFrontEnd(const QString& title, WindowLook look, FrameActions actions)
    : gui_thread_(std::this_thread::get_id()),
      frame_(std::make_unique<HostFrame>(title, std::move(look), std::move(actions))) {
    winrt::control::InstallFrontEnd(this);
}

DesktopFrontEnd::~DesktopFrontEnd() {
    Stop();
}

void DesktopFrontEnd::Stop() {
    std::deque<std::shared_ptr<Question>> open;
    {
        // The mark and the swap share one lock with AskMessage's check, so a question is either
        // swapped out here with its default Cancel or refused there; no thread is left waiting.
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
        open.swap(questions_);
        for (const auto& question : open)
            question->done = true; // answered kCancel
        waiting_.clear();
    }
    answered_.notify_all();
    for (const auto& question : open)
        if (question->box)
            question->box->deleteLater();
    winrt::control::InstallFrontEnd(nullptr);
    // Drops tasks still queued, which hold this object's address; an Ask among them belongs to a
    // question already answered above.
    queue_.Close();
}

void DesktopFrontEnd::Publish(std::shared_ptr<const winrt::WindowSnapshot> snapshot) {
    std::lock_guard lock(mutex_);
    if (stopped_)
        return;
    const winrt::WindowId id = snapshot->id;
    waiting_[id] = std::move(snapshot);
    // Three snapshots of one window before the GUI thread's next turn post one task, which shows
    // the third.
    if (std::exchange(show_posted_, true))
        return;
    queue_.Post([this] { ShowSnapshots(); });
}

void DesktopFrontEnd::ShowSnapshots() {
    std::map<winrt::WindowId, std::shared_ptr<const winrt::WindowSnapshot>> shown;
    {
        std::lock_guard lock(mutex_);
        // Taking the map and clearing the mark under one lock makes a later Publish post a new
        // task; showing happens unlocked, so publishers don't wait for the widgets.
        shown.swap(waiting_);
        show_posted_ = false;
    }
    for (const auto& [id, snapshot] : shown)
        frame_->Show(*snapshot);
    if (shown_listener_)
        shown_listener_();
}

void DesktopFrontEnd::WindowClosed(winrt::WindowId window) {
    queue_.Post([this, window] { frame_->Remove(window); });
}

winrt::Button DesktopFrontEnd::AskMessage(const winrt::MessageBoxRequest& request) {
    auto question = std::make_shared<Question>();
    question->request = request;
    if (std::this_thread::get_id() == gui_thread_) {
        // Thread 1 asking itself cannot wait for its own event loop: the box runs one.
        QWidget* owner = frame_->WidgetOfThread(request.thread);
        std::unique_ptr<QMessageBox> box(MessageDialogOf(request, owner));
        box->exec();
        const winrt::Button answer = AnswerOf(request, box->standardButton(box->clickedButton()));
        box.reset();
        ActivateAgain(owner ? owner : frame_.get());
        return answer;
    }
    std::unique_lock lock(mutex_);
    if (stopped_)
        return winrt::kCancel;
    questions_.push_back(question);
    queue_.Post([this, question] { Ask(question); });
    // The wait releases the mutex, which Answer needs; the predicate covers spurious wake-ups and
    // answers to other questions, since all askers share one condition variable.
    answered_.wait(lock, [&] { return question->done; });
    return question->answer;
}

void DesktopFrontEnd::Ask(const std::shared_ptr<Question>& question) {
    QWidget* parent = frame_->WidgetOfThread(question->request.thread);
    QMessageBox* box = MessageDialogOf(question->request, parent ? parent : frame_.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    question->box = box;
    // The owner may be closed while its box is open; the pointer then turns null and ActivateAgain
    // does nothing.
    QPointer<QWidget> owner = parent ? parent : frame_.get();
    QObject::connect(box, &QMessageBox::finished, box, [this, question, box, owner] {
        Answer(*question, AnswerOf(question->request, box->standardButton(box->clickedButton())));
        ActivateAgain(owner);
    });
    box->open();
}

void DesktopFrontEnd::Answer(Question& question, winrt::Button button) {
    {
        std::lock_guard lock(mutex_);
        // After Stop the question is done, and a late click must not change the answer its thread
        // is reading.
        if (question.done)
            return;
        question.answer = button;
        question.done = true;
        std::erase_if(questions_, [&](const auto& open) { return open.get() == &question; });
    }
    answered_.notify_all();
}

} // namespace desktop
