/*
 * Runs one function on a thread of its own, joined by Wait or, at the latest, by the destructor.
 */
#include "environment/frontends/desktop/work_ahead.h"

#include <system_error>

namespace desktop {

WorkAhead::WorkAhead(void (*work)()) {
    try {
        thread_ = std::thread(work);
    } catch (const std::system_error&) {
    }
}

WorkAhead::~WorkAhead() {
    Wait();
}

void WorkAhead::Wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace desktop
