// Script targets: every name a script may write is looked up here.
#include "environment/host/script_targets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "environment/host/menu_thread.h"

namespace host {
namespace {

using winrt::ControlKind;

// Keys, buttons and events share one integer type so that a single Lookup serves all three tables.
struct NamedCode {
    std::string_view name;
    std::int32_t code;
};
constexpr std::array kHotKeys = {NamedCode{"alt+f11", winrt::kKeyAltF11},
                                 NamedCode{"alt+f12", winrt::kKeyAltF12}};
constexpr std::array kAnswers = {NamedCode{"ok", winrt::kOk}, NamedCode{"yes", winrt::kYes},
                                 NamedCode{"no", winrt::kNo}, NamedCode{"cancel", winrt::kCancel}};
constexpr std::array kEvents = {NamedCode{"99999", kShowMenuEvent},
                                NamedCode{"1024", kPanelSignalEvent}};

// The name is taken by value because it is lowered in place: "ALT+F11" finds "alt+f11". The
// table's own names are not lowered, so they must be written in lower case.
template <std::size_t N>
std::optional<std::int32_t> Lookup(const std::array<NamedCode, N>& table, std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& entry : table)
        if (entry.name == name)
            return entry.code;
    return std::nullopt;
}

// Drops one leading "?" from either side before comparing, so "?LOC:FIND" equals "loc:find". The
// sizes are compared first because std::equal gets no end for b and would otherwise read past a
// shorter one.
bool SameName(std::string_view a, std::string_view b) {
    if (!a.empty() && a.front() == '?')
        a.remove_prefix(1);
    if (!b.empty() && b.front() == '?')
        b.remove_prefix(1);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

// A number too large for an int names no control or row, so it reads as 0 instead of throwing.
std::optional<int> Number(const std::string& text) {
    // Digits only: "-1" and "2a" are not numbers and go on to be looked up as names or row texts.
    if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

} // namespace

// A number is returned without checking that the window has such a control. Names come from the
// definition, which may be null; then only numbers can be resolved.
int ControlOf(const winrt::WindowSnapshot& snapshot, const std::string& target) {
    if (const auto number = Number(target))
        return *number;
    if (snapshot.definition)
        for (const auto& control : snapshot.definition->controls)
            if (SameName(control.name, target))
                return control.number;
    return 0;
}

int FirstOfKind(const winrt::WindowSnapshot& snapshot, winrt::ControlKind kind) {
    for (const auto& control : snapshot.controls)
        if (control.kind == kind)
            return control.number;
    return 0;
}

// A number wins over text, so a row whose text is "12" cannot be reached by that text: the target
// means position 12. Row text must match exactly, including case, unlike control names.
int RowOf(const winrt::WindowSnapshot& snapshot, const std::string& target,
          winrt::ControlKind first) {
    if (const auto number = Number(target))
        return *number;
    const ControlKind second =
        first == ControlKind::TreeList ? ControlKind::DropList : ControlKind::TreeList;
    // The kind is the outer loop, so every list of the preferred kind is searched before the other
    // kind, whatever their order in the snapshot. Among rows with equal text the first one found
    // is taken.
    for (const auto kind : {first, second})
        for (const auto& control : snapshot.controls) {
            if (control.kind != kind)
                continue;
            for (const auto& choice : control.choices)
                if (choice.text == target)
                    return choice.position;
            for (const auto& row : control.rows)
                if (row.text == target)
                    return row.position;
        }
    return 0;
}

std::optional<std::int32_t> HotKeyNamed(const std::string& name) {
    return Lookup(kHotKeys, name);
}

std::optional<winrt::Button> AnswerNamed(const std::string& name) {
    const auto code = Lookup(kAnswers, name);
    if (!code)
        return std::nullopt;
    return static_cast<winrt::Button>(*code);
}

std::optional<std::int32_t> UserEventNamed(const std::string& name) {
    return Lookup(kEvents, name);
}

// The parser's check and the session's choice of window both ask here, so they agree on which
// spellings mean the menu. An empty target does not, which leaves "close" with the window in
// front.
bool NamesTheMenu(const std::string& target) {
    return SameName(target, "menu");
}

} // namespace host
