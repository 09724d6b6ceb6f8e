// Actions are a table of names and operand shapes walked by one parser.
#include "environment/host/script_parser.h"

#include <array>
#include <sstream>
#include <tuple>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/script_targets.h"

namespace host {
namespace {

// Optional passes the shape test in ParseLine with or without an operand, so the entry's accepts
// function also has to rule on the empty string.
enum class Operands { None, One, Optional, OneAndText };

// Operands from a fixed set of words are checked before the script runs, so that a misspelt one
// stops it instead of doing something else ("close mneu" closing the window in front).
bool AnyOperand(const std::string&) {
    return true;
}
bool HotKeyOperand(const std::string& operand) {
    return HotKeyNamed(operand).has_value();
}
bool AnswerOperand(const std::string& operand) {
    return AnswerNamed(operand).has_value();
}
bool EventOperand(const std::string& operand) {
    return UserEventNamed(operand).has_value();
}
// A bare "close" is legal, so the empty operand passes. NamesTheMenu ignores case and a leading
// "?", so "close ?MENU" passes too.
bool CloseOperand(const std::string& operand) {
    return operand.empty() || NamesTheMenu(operand);
}

struct ActionSpec {
    std::string_view name;
    ActionKind kind;
    Operands operands;
    std::string_view usage;
    // Gets the target only, not the text of "type", and runs after the shape test. Entries that
    // keep the default name controls or rows, which can be looked up only in a window's snapshot
    // while the script runs.
    bool (*accepts)(const std::string& operand) = AnyOperand;
};

// Action names are matched exactly, so "Close" is unknown although "close MENU" is accepted. A new
// entry also needs its case in the session's Perform or Send, because Send answers false for kinds
// it does not handle.
constexpr std::array kActions = {
    ActionSpec{"type", ActionKind::Type, Operands::OneAndText, "type CONTROL TEXT"},
    ActionSpec{"select", ActionKind::Select, Operands::One, "select ROW"},
    ActionSpec{"accept", ActionKind::Accept, Operands::One, "accept ROW"},
    ActionSpec{"choose", ActionKind::Choose, Operands::One, "choose ROW"},
    ActionSpec{"press", ActionKind::Press, Operands::One, "press CONTROL"},
    ActionSpec{"check", ActionKind::Check, Operands::One, "check CONTROL"},
    ActionSpec{"expand", ActionKind::Expand, Operands::One, "expand ROW"},
    ActionSpec{"collapse", ActionKind::Collapse, Operands::One, "collapse ROW"},
    ActionSpec{"hotkey", ActionKind::HotKey, Operands::One, "hotkey alt+f11|alt+f12",
               HotKeyOperand},
    ActionSpec{"answer", ActionKind::Answer, Operands::One, "answer ok|yes|no|cancel",
               AnswerOperand},
    ActionSpec{"event", ActionKind::Event, Operands::One, "event 99999|1024", EventOperand},
    ActionSpec{"bring-back", ActionKind::BringBack, Operands::None, "bring-back"},
    ActionSpec{"wait-launch", ActionKind::WaitLaunch, Operands::None, "wait-launch"},
    ActionSpec{"close", ActionKind::Close, Operands::Optional, "close [menu]", CloseOperand},
};

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // A first non-blank was found, so a last one exists and the length is at least 1: " ab " gives
    // first 1, last 2 and length 2.
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The first word and the rest of the text, both trimmed.
std::pair<std::string, std::string> Split(const std::string& s) {
    // Only the first blank divides, so "5 two words" gives "5" and "two words". Callers pass
    // trimmed text, which keeps the first word from coming out empty.
    const auto space = s.find_first_of(" \t");
    if (space == std::string::npos)
        return {s, {}};
    return {s.substr(0, space), Trim(s.substr(space))};
}

std::string ExpectedActions() {
    std::string names;
    for (const auto& action : kActions)
        names += (names.empty() ? "" : ", ") + std::string(action.name);
    return names;
}

// The message carries no line number, and the action's line and source stay unset: ParseScript,
// which counts the lines, adds them.
std::variant<ScriptAction, std::string> ParseLine(const std::string& line) {
    const auto [name, rest] = Split(line);
    for (const auto& spec : kActions) {
        if (spec.name != name)
            continue;
        ScriptAction action;
        action.kind = spec.kind;
        const bool has_operand = !rest.empty();
        const bool wants_operand =
            spec.operands == Operands::One || spec.operands == Operands::OneAndText;
        // "press" alone and "wait-launch now" both stop here; "close" passes with or without an
        // operand.
        if ((wants_operand && !has_operand) || (spec.operands == Operands::None && has_operand))
            return common::Tr("expected %s", std::string(spec.usage));
        if (spec.operands == Operands::OneAndText) {
            // The rest is known to hold a word, so the target is never empty, but "type 5" leaves
            // no text and is refused.
            std::tie(action.target, action.text) = Split(rest);
            if (action.text.empty())
                return common::Tr("expected %s", std::string(spec.usage));
        } else {
            // The whole rest is one operand, so a row's text may contain blanks: "select Main
            // list" looks for "Main list".
            action.target = rest;
        }
        if (!spec.accepts(action.target))
            return common::Tr("expected %s", std::string(spec.usage));
        return action;
    }
    return common::Tr("unknown action '%s'; expected one of: %s", common::Echoed(name),
                      ExpectedActions());
}

} // namespace

std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(const std::string& script) {
    std::vector<ScriptAction> actions;
    std::istringstream lines(script);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // script.
        ++number;
        // Without a "#", find gives npos and substr keeps the whole line. There is no quoting:
        // "type 5 a#b" types "a".
        const std::string content = Trim(line.substr(0, line.find('#')));
        if (content.empty())
            continue;
        auto parsed = ParseLine(content);
        // The first bad line discards the actions gathered so far, so the caller never gets part
        // of a script.
        if (auto* problem = std::get_if<std::string>(&parsed))
            return ScriptError{common::Tr("line %d: %s", number, *problem)};
        auto action = std::get<ScriptAction>(std::move(parsed));
        action.line = number;
        action.source = common::Echoed(content); // shown in messages and the transcript
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace host
