// The security service's access check for the signed-in user, and its process-control question.
#pragma once

#include <string>
#include <string_view>

#include "state/tree_app_state.h"

namespace kevo {

// Whether the signed-in user may use a procedure (the key as it is to be asked about): asked of
// the build's checks while a build is under way, of the service otherwise.
bool UserMayUse(const TreeAppState& state, std::string_view procedure);
// The process-control answer for a process of the application: asked of the build's checks while
// a build is under way, of the service otherwise.
std::string ProcessControlOf(const TreeAppState& state, std::string_view process);

// Marks a build under way: takes the security checks of one build for the signed-in user and
// drops them, with the rest of what the build kept, when it ends, so that the next build asks
// the service afresh.
class BuildScope {
  public:
    explicit BuildScope(TreeAppState& state);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    TreeAppState& state_;
};

} // namespace kevo
