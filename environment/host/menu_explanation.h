// Why a user gets each part of the menu: every catalogue row, the window and its restricted
// controls, each with what the user gets and the rule that decided it, the data behind the rule
// named. The outcomes are those the real menu showed; the rules are the decisions the security
// service and the settings recorded while that menu was built.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "environment/host/menu_observation.h"
#include "environment/zeglib/recording_policy.h"
#include "platform/menu_entry.h"

namespace host {

// The whole catalogue, from a build in which every check grants and every group is asked about:
// each row, whether it is a group, and which key's process control its check follows.
struct CatalogueRow {
    std::string order, text, key, process;
    int depth = 1;
    int parent = -1; // index of the nearest row above of smaller depth, -1 for a top row
    bool group = false;
    std::string group_switch; // groups: the key whose process control decides if it is asked
};

struct Catalogue {
    std::vector<CatalogueRow> rows;
    std::vector<std::string>
        controls; // the window's restricted controls, as the service names them
};

Catalogue CatalogueOf(const std::vector<QPRCRecord>& rows,
                      const std::vector<zeglib::SecurityDecision>& decisions);

// One build of the menu for a user, as it was seen and decided.
struct MenuBuild {
    MenuObservation seen;
    std::vector<zeglib::SecurityDecision> decisions;
    std::map<std::string, std::optional<std::string>> variables; // what each setting answered
};

// Taking a rule away, for a build of the menu without it: a decision answered as granting, or a
// setting put back to the value that shapes nothing.
struct Lift {
    std::optional<zeglib::SecurityDecision> decision;
    std::string setting; // "GLO:BOTON", or a system variable's identifier
    bool operator==(const Lift&) const = default;
};

// A setting that shaped branches: its name and value as the rule names them, and the build made
// with the setting put back to the value that shapes nothing.
struct SettingBuild {
    std::string setting; // "system_variables ManejoDotacionana is \"D\""
    MenuObservation seen;
    std::string name; // what Lift::setting calls it
};

struct Explained {
    // "window", "control", "setting", or a row's order as print-menu prints it ("-" for a row the
    // user does not get)
    std::string item;
    std::string state; // "shown", "shown disabled", "hidden", "not built" ("read" for a setting)
    std::string text;  // a control: its name in the window; a setting: the variable
    std::string key;   // a control: its name for the security service
    std::string rule;
    int row = -1;            // the catalogue row's index, -1 for any other item
    std::vector<Lift> lifts; // a row not shown: what taking its rule away means, when known
    bool operator==(const Explained&) const = default;
};

// The window, its controls, the settings read and every catalogue row, in that order.
std::vector<Explained> Explain(const Catalogue& catalogue, const MenuBuild& build,
                               const std::vector<SettingBuild>& settings, std::uint8_t request);

// For each catalogue row, whether the menu seen holds it.
std::vector<bool> ShownRows(const Catalogue& catalogue, const MenuObservation& seen);

// The restricting decisions of a build that taking away could bring a row back: refused access
// checks and group answers that restrict; the window's own left out.
std::vector<zeglib::SecurityDecision> RestrictingDecisions(const MenuBuild& build);

// The rule a lifted decision stands for, as a row that it left out names it.
std::string LiftedRule(const Catalogue& catalogue, const zeglib::SecurityDecision& decision);

} // namespace host
