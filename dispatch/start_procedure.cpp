// Starting a sibling's procedure on a new thread of its own.
#include "dispatch/start_procedure.h"

#include "state/tree_app_constants.h"

namespace kevo {

void StartProcedure(TreeAppState& state, winrt::Procedure procedure) {
    state.loc.Thread = winrt::StartThread(procedure, kProcedureStack);
}

void StartProcedure(TreeAppState& state, winrt::TextProcedure procedure,
                    std::string_view argument) {
    state.loc.Thread = winrt::StartThread(procedure, kProcedureStack, argument);
}

} // namespace kevo
