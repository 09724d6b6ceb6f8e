// The language of kevo-host run-script: one user action per line, "#" starts a comment.
//
//   type CONTROL TEXT     type TEXT into an entry and confirm it
//   select ROW            select a row of the tree list
//   accept ROW            choose a row of the tree list (double-click)
//   choose ROW            choose a row of the drop-down list
//   press CONTROL         press a button
//   check CONTROL         tick or clear a check box
//   expand ROW            open a closed node of the tree list
//   collapse ROW          close an open node
//   hotkey KEY            alt+f11 or alt+f12
//   answer BUTTON         answer the next message box with ok, yes, no or cancel
//                         (written before the action that shows it)
//   event CODE            the host posts user event 99999 or 1024 to the menu
//   bring-back            the host sets the panel signal and posts user event 1024
//   wait-launch           wait until a procedure is started or a program run
//   close [menu]          close the window in front, or the menu
//
// CONTROL is a control's number or name (?LOC:FIND); ROW a row number or a row's whole text.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace host {

enum class ActionKind {
    Type,
    Select,
    Accept,
    Choose,
    Press,
    Check,
    Expand,
    Collapse,
    HotKey,
    Answer,
    Event,
    BringBack,
    WaitLaunch,
    Close,
};

struct ScriptAction {
    int line = 0;
    std::string source; // the line without its comment, escaped and shortened for messages
    ActionKind kind = ActionKind::Press;
    std::string target; // control, row, key, button or code
    std::string text;   // type: the text
};

struct ScriptError {
    std::string message; // "line N: ..."
};

// The actions of a script, or the first line that is not one.
std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(const std::string& script);

} // namespace host
