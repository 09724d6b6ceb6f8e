// The launches that could not start, as a wait for a launch hears of them: each program that
// could not be started and each procedure whose thread could not be started since this object
// was made, each taken once.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "environment/common/translation.h"

namespace host {

class LaunchFailures {
  public:
    LaunchFailures();

    // Why the oldest failed launch not yet taken could not start, as the person is told it;
    // nullopt when every failure so far was taken.
    std::optional<common::Message> Take();

  private:
    std::uint64_t program_runs_seen_;
    std::uint64_t thread_starts_seen_;
    std::deque<common::Message> failed_;
};

} // namespace host
