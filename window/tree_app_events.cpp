// The tree window's event handling: the buttons, both lists, the search entry, the host's user
// events and the hot keys.
#include "dispatch/dispatcher.h"
#include "menu/entry_queue.h"
#include "platform/host.h"
#include "platform/siblings.h"
#include "state/tree_app_constants.h"
#include "window/hot_keys.h"
#include "window/panel_events.h"
#include "window/tree_app_codes.h"
#include "window/tree_app_window.h"
#include "window/tree_search.h"
#include "window/window_definition.h"

namespace kevo {

std::uint8_t TreeAppWindow::TakeNewSelection() {
    const std::uint8_t result = WindowManager::TakeNewSelection();
    if (CurrentEvent().control != kList1)
        return result;
    winrt::Window& window = *state_.window;
    state_.loc.Position = winrt::SelectedRow(window, kList1);
    if (state_.QPRC.Get(state_.loc.Position, state_.Entry)) {
        state_.loc.find = state_.Entry.TEXTO.Trimmed();
        winrt::Display(window);
    }
    return result;
}

std::uint8_t TreeAppWindow::TakeAccepted() {
    const std::uint8_t result = WindowManager::TakeAccepted();
    switch (CurrentEvent().control) {
    case kButton1:
        StartUserDefinedBrowse();
        break;
    case kList1:
        return AcceptTreeRow(result);
    case kLocFind:
        SearchTree(state_);
        break;
    case kList2:
        ChooseListRow();
        break;
    case kButton7:
        ExpandEverything();
        break;
    case kButton4:
        HideTreeWindow();
        break;
    case kButton8:
        CollapseEverything();
        break;
    default:
        break;
    }
    return result;
}

std::uint8_t TreeAppWindow::TakeWindowEvent() {
    const winrt::Event event = CurrentEvent();
    if (event.kind == winrt::EventKind::User)
        TakeUserEvent(*state_.window, event.code);
    const std::uint8_t result = WindowManager::TakeWindowEvent();
    if (event.kind == winrt::EventKind::HotKey)
        return TakeHotKey(state_, event.code, result);
    return result;
}

// The browse runs on its own thread; its number is not kept.
void TreeAppWindow::StartUserDefinedBrowse() {
    Update();
    winrt::StartThread(siblings::LOTES_BRWBAT, kProcedureStack);
    Reset(0);
}

// Launches the selected row's entry and keeps that row selected.
std::uint8_t TreeAppWindow::AcceptTreeRow(std::uint8_t kept) {
    winrt::Window& window = *state_.window;
    state_.loc.AcceptedRow = winrt::SelectedRow(window, kList1);
    if (!state_.QPRC.Get(state_.loc.AcceptedRow, state_.Entry))
        return kLevelDone;
    DispatchEntry(state_);
    winrt::SelectRow(window, kList1, state_.loc.AcceptedRow);
    return kept;
}

// Shows the chosen row in the whole tree; with exact search on, also opens its entry through the
// tree list's own accept handling.
void TreeAppWindow::ChooseListRow() {
    winrt::Window& window = *state_.window;
    ExpandAll(state_);
    const int row = winrt::SelectedRow(window, kList2);
    if (!state_.QPRC.Get(row, state_.Entry))
        return;
    winrt::SelectRow(window, kList1, row);
    winrt::Focus(window, kList1);
    if (state_.loc.exact != 0) {
        winrt::PressKey(window, kKeyMouseDoubleClick);
        winrt::PostEvent(window, {winrt::EventKind::Accepted, kList1, 0});
    }
}

void TreeAppWindow::ExpandEverything() {
    Update();
    ExpandAll(state_);
    state_.loc.Position = 1;
    state_.QPRC.Get(1, state_.Entry);
    SelectCurrentRow();
    winrt::Display(*state_.window);
}

// Hides the window and tells the host which thread the last launch started (0: none).
void TreeAppWindow::HideTreeWindow() {
    Update();
    winrt::HideWindow(*state_.window);
    winrt::Notify(winrt::kHostThread, host::kMenuHidden, state_.loc.Thread);
}

void TreeAppWindow::CollapseEverything() {
    Update();
    CollapseAll(state_);
    SelectCurrentRow();
}

} // namespace kevo
