/*
 * Links four of the window's controls to the state they show.
 */
#include "window/window_bindings.h"

#include "window/window_definition.h"

namespace kevo {

std::array<winrt::Binding, 4> TreeWindowBindings(TreeAppState& state, QueueListSource& rows) {
    std::array<winrt::Binding, 4> bindings{};
    // Both lists share one source, so a row number chosen in kList2 selects the same entry in
    // kList1.
    bindings[0].control = kList1;
    bindings[0].list = &rows;
    bindings[1].control = kList2;
    bindings[1].list = &rows;
    bindings[2].control = kLocExact;
    bindings[2].value = &state.loc.exact;
    bindings[3].control = kLocFind;
    bindings[3].text = state.loc.find.Bytes();
    return bindings;
}

} // namespace kevo
