// The front end installed in the runtime, called by window threads while another thread may
// replace it.
#pragma once

#include <memory>
#include <shared_mutex>

#include "environment/runtime/front_end.h"

namespace winrt::detail {

class FrontEndSlot {
  public:
    static FrontEndSlot& Instance();

    // Waits for calls into the previous front end to return.
    void Install(FrontEnd* front_end);
    // Whether a front end would see a publication now.
    bool Installed();
    void Publish(std::shared_ptr<const WindowSnapshot> snapshot);
    void WindowClosed(WindowId window);
    // kCancel when no front end is installed or it answers a button that was not offered.
    Button AskMessage(const MessageBoxRequest& request);

  private:
    std::shared_mutex mutex_;
    FrontEnd* front_end_ = nullptr;
};

} // namespace winrt::detail
