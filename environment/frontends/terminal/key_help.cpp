// The keys as data: one table of short entries per place, one list of every key for the box.
#include "environment/frontends/terminal/key_help.h"

#include <array>
#include <span>
#include <string_view>

#include "environment/frontends/terminal/text_fit.h"

namespace terminal {
namespace {

using Entries = std::span<const std::string_view>;

constexpr std::array<std::string_view, 7> kTree = {
    "↑↓ move", "Enter open", "+/- branch", "letter jump", "Tab next", "F6 window", "^W close"};
constexpr std::array<std::string_view, 6> kEntry = {
    "Enter search", "←→ Home End", "Del ^U ^W erase", "Tab next", "F6 window", "F11/F12 security"};
constexpr std::array<std::string_view, 5> kDropList = {
    "Enter/↓ open list", "Tab next", "Alt+letter button", "F6 window", "^W close"};
constexpr std::array<std::string_view, 4> kOpenList = {"↑↓ PgUp PgDn move", "Enter choose",
                                                       "←→ scroll", "Esc/Tab close"};
constexpr std::array<std::string_view, 5> kButton = {"Enter/Space press", "Tab next",
                                                     "Alt+letter button", "F6 window", "^W close"};
constexpr std::array<std::string_view, 4> kProcedureWindow = {"Enter/Space press", "Tab next",
                                                              "F6 window", "^W close"};
constexpr std::array<std::string_view, 4> kMessageBox = {"←→ choose", "Enter answer", "Esc cancel",
                                                         "letter: that button"};

Entries EntriesOf(KeyPlace place) {
    switch (place) {
    case KeyPlace::Tree:
        return kTree;
    case KeyPlace::Entry:
        return kEntry;
    case KeyPlace::DropList:
        return kDropList;
    case KeyPlace::OpenList:
        return kOpenList;
    case KeyPlace::Button:
        return kButton;
    case KeyPlace::ProcedureWindow:
        return kProcedureWindow;
    case KeyPlace::MessageBox:
        return kMessageBox;
    case KeyPlace::NoWindow:
        break;
    }
    return {};
}

constexpr std::array<std::string_view, 16> kEveryKey = {
    "F1, ?            this list (? outside the search entry)",
    "Tab, Shift+Tab   next or previous control; closes an open list",
    "arrows, PgUp, PgDn, Home, End   move in the tree or the open list",
    "a letter         in the tree: the next row starting with it",
    "Enter            open an entry or a branch, search, press, choose",
    "+ or Right, - or Left   open or close the selected branch",
    "wheel, click, double-click   scroll, select, open",
    "Entry: Left Right Home End move, Del Backspace ^U ^W delete",
    "List: Enter or Down opens it, Left Right scroll its wide column",
    "Alt+letter       the button with that letter underlined",
    "Alt+F11 or F11   hand the window to the security service",
    "Alt+F12 or F12   the security definition of the menu",
    "F6               next window",
    "Ctrl+W           close the window in front (the menu asks first)",
    "Esc              close the open list or box",
    "Message box: Left Right Tab choose, Enter answers, a letter picks",
};

} // namespace

std::string HelpLine(KeyPlace place, const std::vector<std::string>& host_keys, int columns) {
    std::vector<std::string> entries = {"F1 help"};
    if (place == KeyPlace::MessageBox)
        entries.clear();
    for (const auto entry : EntriesOf(place))
        entries.emplace_back(entry);
    // A box waiting for its answer takes every key: the host's wait until it is answered.
    if (place != KeyPlace::MessageBox)
        entries.insert(entries.end(), host_keys.begin(), host_keys.end());
    std::string line;
    for (const auto& entry : entries) {
        const std::string longer = line.empty() ? entry : line + "  " + entry;
        if (Columns(longer) > columns)
            break;
        line = longer;
    }
    return line.empty() ? Fit(entries.front(), columns) : line;
}

std::string HelpBoxText(const std::vector<std::string>& host_keys) {
    std::string text;
    for (const auto line : kEveryKey)
        text += std::string(line) + "\n";
    std::string host;
    for (const auto& key : host_keys)
        host += (host.empty() ? "" : "   ") + key;
    return text + host;
}

} // namespace terminal
