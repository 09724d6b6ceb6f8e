// The tree window's window manager: set-up with its security checks, tear-down, and the handling
// of the window's events.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/shared_data.h"
#include "state/tree_app_state.h"
#include "window/tree_app.h"

namespace kevo {

class TreeAppWindow : public WindowManager {
  public:
    TreeAppWindow(TreeAppState& state, ToolbarClass& toolbar, const ModuleServices& module)
        : state_(state), toolbar_(toolbar), module_(module) {}

    using WindowManager::Run;

    // 0 when the window is open, 3 when the user may not use the tree window.
    std::uint8_t Init() override;
    std::uint8_t Kill() override;
    // Passes the request on, or request 6 when the user holds none of the four rights.
    std::uint8_t Run(std::uint16_t number, std::uint8_t request) override;

    std::uint8_t TakeAccepted() override;
    std::uint8_t TakeNewSelection() override;
    std::uint8_t TakeWindowEvent() override;

  private:
    void OpenWindow();
    void BuildMenu();
    std::uint8_t AcceptTreeRow(std::uint8_t kept);
    void ChooseListRow();
    void ExpandEverything();
    void HideTreeWindow();
    void StartUserDefinedBrowse();
    void CollapseEverything();
    void SelectCurrentRow();
    void SetProcedureName(std::optional<std::string_view> name);

    TreeAppState& state_;
    ToolbarClass& toolbar_;
    ModuleServices module_;
};

} // namespace kevo
