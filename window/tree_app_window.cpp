// Set-up and tear-down of the tree window.
#include "window/tree_app_window.h"

#include <string>

#include "menu/entry_queue.h"
#include "menu/tree_assembly.h"
#include "platform/host.h"
#include "platform/security.h"
#include "state/tree_app_constants.h"
#include "window/caller_procedure.h"
#include "window/control_security.h"
#include "window/tree_app_codes.h"
#include "window/window_definition.h"

namespace kevo {
namespace {

// The four rights flags added in one byte, as the framework keeps them.
std::uint8_t RightsSum() {
    return static_cast<std::uint8_t>(ZEG::A_ADI.Get() + ZEG::A_MOD.Get() + ZEG::A_BOR.Get() +
                                     ZEG::A_VERONLY.Get());
}

// User, password, step, group and company as the launched executables expect them.
std::string LaunchParameters() {
    return GLO::USUARIO.Get() + "," + GLO::PASSWORD.Get() + "," + ZEG::PASO.At(1) + "," +
           GLO::GRUPO.Get() + "," + GLO::COMPANIA.Get();
}

} // namespace

void TreeAppWindow::SetProcedureName(std::optional<std::string_view> name) {
    if (module_.errors != nullptr)
        module_.errors->SetProcedureName(name);
}

std::uint8_t TreeAppWindow::Init() {
    SetProcedureName(kProcedureName);
    state_.loc.CallerProcess = ZEG::PROCESO.Get();
    Request = GlobalRequest;
    if (const std::uint8_t level = WindowManager::Init(); level != kLevelGoOn)
        return level;
    FirstField = kButton1;
    VCRRequest = &::VCRRequest;
    Errors = module_.errors;
    AddItem(toolbar_);
    GlobalRequest = 0;
    GlobalResponse = 0;
    AddItem(module_.translator);
    ZEG::PROCESO.Set(kProcedureName);
    if (!ZEGLIB::O_VERIFI(ZEG::USUARIO.Get(), ZEG::APLICACION.Get(), kProcedureName))
        return kLevelRefused;
    state_.loc.RightsSum = RightsSum();
    OpenWindow();
    BuildMenu();
    winrt::Window& window = *state_.window;
    state_.loc.HideTree = ZEG::OCULTAARBOL.Get(); // its first character
    winrt::RegisterHotKey(window, winrt::kKeyAltF12);
    SecureControls(state_, Request);
    winrt::RegisterHotKey(window, winrt::kKeyAltF11);
    SetAlerts();
    winrt::Notify(winrt::kHostThread, host::kMenuOpen, 0);
    if (!state_.loc.CallerProcess.IsBlank())
        OpenAtCallerProcedure(state_);
    return kLevelGoOn;
}

// Shows the window with its title; with "S" in the first flag of GLO:BOTON as a docking panel.
void TreeAppWindow::OpenWindow() {
    winrt::Window& window = *state_.window;
    Open(window);
    winrt::SetTitle(window, kWindowTitle);
    if (const char panel = GLO::BOTON.At(1); panel == 'S' || panel == 's') {
        winrt::SetDockingState(window, kDockFloating);
        winrt::SetDockingPositions(window, kDockPanelPositions);
    }
}

// Builds the tree the user may see and shows it collapsed, the focus in the search entry.
void TreeAppWindow::BuildMenu() {
    state_.loc.EntryCheck = ZEGLIB::LEERSPR(ZEG::APLICACION.Get(), kProcedureName);
    state_.loc.LaunchParameters = LaunchParameters();
    state_.QPRC.Free();
    BuildTree(state_);
    CollapseAll(state_);
    SelectCurrentRow();
    winrt::Focus(*state_.window, kLocFind);
}

// The tree list shows the row the tree operations left current (loc:Position) as selected.
void TreeAppWindow::SelectCurrentRow() {
    winrt::SelectRow(*state_.window, kList1, state_.loc.Position);
}

std::uint8_t TreeAppWindow::Kill() {
    if (const std::uint8_t level = WindowManager::Kill(); level != kLevelGoOn)
        return level;
    state_.QPRC.Free();
    SetProcedureName(std::nullopt);
    return kLevelGoOn;
}

std::uint8_t TreeAppWindow::Run(std::uint16_t number, std::uint8_t request) {
    return WindowManager::Run(number, state_.loc.RightsSum > 0 ? request : kRequestWithoutRights);
}

} // namespace kevo
