// Shows the menu queue in the window's lists: one row per record, in queue order.
#pragma once

#include "platform/menu_entry_queue.h"
#include "platform/window_runtime.h"

namespace kevo {

class QueueListSource : public winrt::ListSource {
  public:
    explicit QueueListSource(QPRCQueue& queue) : queue_(queue) {}

    int Count() const override;
    // An empty row for a position outside the queue.
    winrt::ListRow Row(int position) const override;
    // Opening or closing a node stores its new signed level; outside the queue nothing happens.
    void SetLevel(int position, std::int32_t level) override;
    std::uint64_t Generation() const override;

  private:
    QPRCQueue& queue_;
};

} // namespace kevo
