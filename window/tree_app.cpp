/*
 * Runs the tree window from creation to destruction. The state is built first because the row
 * source, the bindings and the manager all refer to it; the manager's result goes to
 * GlobalResponse.
 */
#include "window/tree_app.h"

#include <memory>

#include "platform/shared_data.h"
#include "state/tree_app_state.h"
#include "window/queue_list_source.h"
#include "window/tree_app_window.h"
#include "window/window_bindings.h"
#include "window/window_definition.h"

namespace kevo {

void TreeApp(const ModuleServices& module) {
    // The window's whole state lives for this call and is freed before it returns.
    auto state = std::make_unique<TreeAppState>();
    QueueListSource rows(state->QPRC);
    const auto bindings = TreeWindowBindings(*state, rows);
    state->window = winrt::CreateWindow(TreeWindowDefinition(), bindings);
    {
        // The inner block ends the manager and toolbar while the window and queues still exist.
        ToolbarClass toolbar;
        TreeAppWindow manager(*state, toolbar, module);
        GlobalResponse = manager.Run();
    }
    winrt::DestroyWindow(state->window);
    state->window = nullptr;
    state->ZEGQUEUECMP.Free();
    state->ZEGQUEUECTL.Free();
    state->QPRC.Free();
}

} // namespace kevo
