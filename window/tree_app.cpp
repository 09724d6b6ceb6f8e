#include "window/tree_app.h"

#include <array>
#include <memory>

#include "platform/shared_data.h"
#include "window/queue_list_source.h"
#include "window/tree_app_state.h"
#include "window/tree_app_window.h"
#include "window/window_definition.h"

namespace kevo {
namespace {

// Both lists show the queue; the search entry and the check box edit their loc: variables.
std::array<winrt::Binding, 4> Bindings(TreeAppState& state, QueueListSource& rows) {
    std::array<winrt::Binding, 4> bindings{};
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

} // namespace

void TreeApp() {
    // The window's whole state lives for this call and is freed before it returns.
    auto state = std::make_unique<TreeAppState>();
    QueueListSource rows(state->QPRC);
    const auto bindings = Bindings(*state, rows);
    state->window = winrt::CreateWindow(TreeWindowDefinition(), bindings);
    {
        ToolbarClass toolbar;
        TreeAppWindow manager(*state, toolbar);
        GlobalResponse = manager.Run();
    }
    winrt::DestroyWindow(state->window);
    state->window = nullptr;
    state->ZEGQUEUECMP.Free();
    state->ZEGQUEUECTL.Free();
    state->QPRC.Free();
}

} // namespace kevo
