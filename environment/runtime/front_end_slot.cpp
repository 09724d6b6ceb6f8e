#include "runtime/front_end_slot.h"

#include <mutex>

namespace winrt::detail {

FrontEndSlot& FrontEndSlot::Instance() {
    static FrontEndSlot slot;
    return slot;
}

void FrontEndSlot::Install(FrontEnd* front_end) {
    std::unique_lock lock(mutex_);
    front_end_ = front_end;
}

void FrontEndSlot::Publish(const WindowSnapshot& snapshot) {
    std::shared_lock lock(mutex_);
    if (front_end_)
        front_end_->Publish(snapshot);
}

void FrontEndSlot::WindowClosed(WindowId window) {
    std::shared_lock lock(mutex_);
    if (front_end_)
        front_end_->WindowClosed(window);
}

Button FrontEndSlot::AskMessage(const MessageBoxRequest& request) {
    std::shared_lock lock(mutex_);
    if (!front_end_)
        return kCancel;
    const Button answer = front_end_->AskMessage(request);
    return (answer & request.buttons) != 0 ? answer : kCancel;
}

} // namespace winrt::detail
