// Window summaries for the transcript.
#include "environment/host/window_summary.h"

#include "environment/common/echoed_text.h"
#include "environment/runtime/control_reading.h"

namespace host {
namespace {

using winrt::ControlKind;

// A control's text may be what a script typed: its control bytes are shown escaped, never sent to
// the reader's terminal.
std::string Quoted(const std::string& text) {
    return "\"" + common::Echoed(text, std::string::npos) + "\"";
}

} // namespace

std::string ControlName(const winrt::WindowSnapshot& snapshot, int control) {
    if (const auto* definition = winrt::DefinitionOf(snapshot, control))
        return std::string(definition->name);
    return std::to_string(control);
}

std::string RowText(const winrt::WindowSnapshot& snapshot, int position) {
    for (const auto& control : snapshot.controls) {
        for (const auto& row : control.rows)
            if (row.position == position)
                return row.text;
        for (const auto& choice : control.choices)
            if (choice.position == position)
                return choice.text;
    }
    return {};
}

std::string WindowSummary(const winrt::WindowSnapshot& snapshot, bool list_rows) {
    std::string line = "window " + Quoted(snapshot.title) + ": " +
                       (!snapshot.opened  ? "not open"
                        : snapshot.hidden ? "hidden"
                                          : "shown");
    if (snapshot.focus != 0)
        line += "; focus " + ControlName(snapshot, snapshot.focus);
    for (const auto& control : snapshot.controls) {
        const std::string name = ControlName(snapshot, control.number);
        if (control.hidden)
            line += "; " + name + " hidden";
        else if (control.disabled)
            line += "; " + name + " disabled";
        switch (control.kind) {
        case ControlKind::TreeList:
            if (control.selected_row != 0)
                line += "; selected " + std::to_string(control.selected_row) + " " +
                        Quoted(RowText(snapshot, control.selected_row));
            line += "; " + name + " shows " + std::to_string(control.rows.size()) + " rows";
            if (list_rows)
                for (const auto& row : control.rows)
                    line += " | " + row.text;
            break;
        case ControlKind::Entry:
            line += "; " + name + " " + Quoted(control.text);
            break;
        case ControlKind::CheckBox:
            line += "; " + name + " " + std::to_string(control.value);
            break;
        case ControlKind::DropList:
            if (control.chosen_row != 0)
                line += "; " + name + " chose " + Quoted(RowText(snapshot, control.chosen_row));
            break;
        default:
            break;
        }
    }
    return line;
}

} // namespace host
