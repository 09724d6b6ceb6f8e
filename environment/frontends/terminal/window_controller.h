// Turns the user's keys and clicks on one window into the runtime's input events, and keeps the
// window's view (focus, typed text, open drop-down list, scrolling) in step with its snapshots.
// Plain logic: no drawing and no terminal.
#pragma once

#include <vector>

#include "environment/frontends/terminal/key.h"
#include "environment/frontends/terminal/window_view.h"
#include "environment/runtime/front_end.h"
#include "environment/runtime/snapshot.h"

namespace terminal {

// Takes what the window changed itself: its focus, its entry text, its first tree row.
void SyncView(const winrt::WindowSnapshot& snapshot, WindowView& view);

// The input events a key sends to the window; empty when the key means nothing here. A row
// selection it sends is noted in view.pending_row; the caller notes its ticket.
std::vector<winrt::Input> InputForKey(const winrt::WindowSnapshot& snapshot, WindowView& view,
                                      Key key);

// The input events a click at a cell of the window's client area sends.
std::vector<winrt::Input> InputForClick(const winrt::WindowSnapshot& snapshot, WindowView& view,
                                        int row, int column, bool double_click);

// The controls the keyboard can reach, in definition order.
std::vector<int> FocusOrder(const winrt::WindowSnapshot& snapshot);

// The column at which a tree row's open or closed mark is drawn.
int MarkColumn(int list_column, int depth);

// The open list shows page choices: its first one moves to keep the highlighted one in view.
void FollowDropCursor(WindowView& view, int page);

// The input of a click on the open list's choice at the index (from its first choice), which
// closes it; a click beside it (a negative index) only closes it.
std::vector<winrt::Input> ChooseDropped(const winrt::WindowSnapshot& snapshot, WindowView& view,
                                        int index);

// The mouse wheel: the open list, else the tree list, moves by rows (negative: up) without
// changing what is selected.
void Scroll(const winrt::WindowSnapshot& snapshot, WindowView& view, int rows);

} // namespace terminal
