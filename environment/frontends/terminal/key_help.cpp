// The keys as data: one table of short entries per place, one list of every key for the box.
#include "environment/frontends/terminal/key_help.h"

#include <array>
#include <span>
#include <string_view>

#include "environment/common/translation.h"
#include "environment/frontends/terminal/text_fit.h"

namespace terminal {
namespace {

using Entries = std::span<const std::string_view>;

// The order in each table is a priority, since HelpLine drops entries from the end when the
// terminal is narrow. The texts stay untranslated here and are looked up when a line is built.
// Each array's size must match its entries: a spare element would be an empty view whose data() is
// null, and that pointer would go to the translation lookup.
constexpr std::array<std::string_view, 7> kTree = {
    N_("↑↓ move"),  N_("Enter open"), N_("+/- branch"), N_("letter jump"),
    N_("Tab next"), N_("F6 window"),  N_("^W close")};
constexpr std::array<std::string_view, 6> kEntry = {N_("Enter search"),    N_("←→ Home End"),
                                                    N_("Del ^U ^W erase"), N_("Tab next"),
                                                    N_("F6 window"),       N_("F11/F12 security")};
constexpr std::array<std::string_view, 5> kDropList = {N_("Enter/↓ open list"), N_("Tab next"),
                                                       N_("Alt+letter button"), N_("F6 window"),
                                                       N_("^W close")};
constexpr std::array<std::string_view, 4> kOpenList = {N_("↑↓ PgUp PgDn move"), N_("Enter choose"),
                                                       N_("←→ scroll"), N_("Esc/Tab close")};
constexpr std::array<std::string_view, 5> kButton = {N_("Enter/Space press"), N_("Tab next"),
                                                     N_("Alt+letter button"), N_("F6 window"),
                                                     N_("^W close")};
constexpr std::array<std::string_view, 4> kProcedureWindow = {
    N_("Enter/Space press"), N_("Tab next"), N_("F6 window"), N_("^W close")};
constexpr std::array<std::string_view, 4> kMessageBox = {
    N_("←→ choose"), N_("Enter answer"), N_("Esc cancel"), N_("letter: that button")};

// The span returned refers to a table with static storage, so it stays valid after the call. A
// place without keys of its own gives an empty span.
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

// HelpBoxText keeps this order, one line of the box per element. The blanks between a key and its
// meaning are part of the text, so a changed entry has to keep its own alignment.
constexpr std::array<std::string_view, 16> kEveryKey = {
    N_("F1, ?            this list (? outside the search entry)"),
    N_("Tab, Shift+Tab   next or previous control; closes an open list"),
    N_("arrows, PgUp, PgDn, Home, End   move in the tree or the open list"),
    N_("a letter         in the tree: the next row starting with it"),
    N_("Enter            open an entry or a branch, search, press, choose"),
    N_("+ or Right, - or Left   open or close the selected branch"),
    N_("wheel, click, double-click   scroll, select, open"),
    N_("Entry: Left Right Home End move, Del Backspace ^U ^W delete"),
    N_("List: Enter or Down opens it, Left Right scroll its wide column"),
    N_("Alt+letter       the button with that letter underlined"),
    N_("Alt+F11 or F11   hand the window to the security service"),
    N_("Alt+F12 or F12   the security definition of the menu"),
    N_("F6               next window"),
    N_("Ctrl+W           close the window in front (the menu asks first)"),
    N_("Esc              close the open list or box"),
    N_("Message box: Left Right Tab choose, Enter answers, a letter picks"),
};

} // namespace

std::string HelpLine(KeyPlace place, const std::vector<std::string>& host_keys, int columns) {
    // The general help entry goes in first and so is the last to be lost to a narrow line. It is
    // taken out again for a message box; the box's own table is not empty, so entries still has a
    // front element for the final return.
    std::vector<std::string> entries = {common::Tr("F1 help")};
    if (place == KeyPlace::MessageBox)
        entries.clear();
    // Only the pointer is handed on, without the view's length, so every table entry must be a
    // whole string literal with its terminating zero.
    for (const auto entry : EntriesOf(place))
        entries.emplace_back(common::Translated(entry.data()));
    // A box waiting for its answer takes every key: the host's wait until it is answered.
    if (place != KeyPlace::MessageBox)
        entries.insert(entries.end(), host_keys.begin(), host_keys.end());
    // Stops at the first entry that does not fit instead of trying shorter ones after it, so what
    // is shown is an unbroken start of the list. In 20 columns the untranslated tree line holds
    // "F1 help" and "↑↓ move" (7 + 2 + 7 = 16); "Enter open" would make it 28.
    std::string line;
    for (const auto& entry : entries) {
        const std::string longer = line.empty() ? entry : line + "  " + entry;
        // Measured in columns, not bytes, as an arrow is three bytes of UTF-8.
        if (Columns(longer) > columns)
            break;
        line = longer;
    }
    // Nothing was added when even the first entry is too wide; that entry is then cut to the width
    // rather than leaving the line blank.
    return line.empty() ? Fit(entries.front(), columns) : line;
}

std::string HelpBoxText(const std::vector<std::string>& host_keys) {
    std::string text;
    for (const auto line : kEveryKey)
        text += std::string(common::Translated(line.data())) + "\n";
    // The host's keys share one last line, three blanks apart. Without host keys the text simply
    // ends with the line break of the last entry.
    std::string host;
    for (const auto& key : host_keys)
        host += (host.empty() ? "" : "   ") + key;
    return text + host;
}

} // namespace terminal
