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

// Takes the security checks of one build for the signed-in user and drops them when it ends, so
// that the next build asks the service afresh.
class BuildChecksScope {
  public:
    explicit BuildChecksScope(TreeAppState& state);
    ~BuildChecksScope();
    BuildChecksScope(const BuildChecksScope&) = delete;
    BuildChecksScope& operator=(const BuildChecksScope&) = delete;

  private:
    TreeAppState& state_;
};

} // namespace kevo
