// Message boxes: the asking thread waits until the front end answers.
#include "environment/runtime/front_end_slot.h"
#include "environment/runtime/thread_registry.h"
#include "platform/window_runtime.h"

namespace winrt {

Button Message(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
               unsigned default_button, int style) {
    // The request owns copies of both texts, so it does not depend on the caller's views. The
    // thread number is taken here, on the asking thread.
    const MessageBoxRequest request{std::string(text),
                                    std::string(caption),
                                    icon,
                                    buttons,
                                    default_button,
                                    style,
                                    detail::CurrentThreadNumber()};
    // The answer can be kCancel even when that button was not among those offered.
    return detail::FrontEndSlot::Instance().AskMessage(request);
}

} // namespace winrt
