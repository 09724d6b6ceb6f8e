// The stand-in help generator passes the queue it is handed to its hook.
#include "environment/host/help_generator_rows.h"

#include "environment/siblings/call_log.h"

namespace host {

HelpGeneratorRows::HelpGeneratorRows() {
    standin::SetHelpGeneratorHook([this](const QPRCQueue& entries) {
        std::lock_guard lock(mutex_);
        // Replaces the rows of an earlier call with as many blank records, which the loop then
        // fills.
        rows_.emplace(static_cast<std::size_t>(entries.Count()));
        // Queue positions count from 1 and the vector from 0, so position 1 fills element 0.
        for (int position = 1; position <= entries.Count(); ++position)
            entries.Get(position, (*rows_)[static_cast<std::size_t>(position - 1)]);
        arrived_.notify_all();
    });
}

HelpGeneratorRows::~HelpGeneratorRows() {
    // The hook holds this object's address, so it must go before the members do.
    standin::SetHelpGeneratorHook(nullptr);
}

std::optional<std::vector<QPRCRecord>> HelpGeneratorRows::Wait(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // Rows that came before the call end the wait at once; the condition also guards against
    // spurious wake-ups.
    arrived_.wait_for(lock, wait, [&] { return rows_.has_value(); });
    return rows_;
}

} // namespace host
