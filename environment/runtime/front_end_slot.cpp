#include "environment/runtime/front_end_slot.h"

#include <mutex>
#include <utility>

namespace winrt::detail {

FrontEndSlot& FrontEndSlot::Instance() {
    static FrontEndSlot slot;
    return slot;
}

void FrontEndSlot::Install(FrontEnd* front_end) {
    std::unique_lock lock(mutex_);
    front_end_ = front_end;
}

bool FrontEndSlot::Installed() {
    std::shared_lock lock(mutex_);
    return front_end_ != nullptr;
}

void FrontEndSlot::Publish(std::shared_ptr<const WindowSnapshot> snapshot) {
    std::shared_lock lock(mutex_);
    if (front_end_)
        front_end_->Publish(std::move(snapshot));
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
