// Outcomes come from matching the catalogue against the rows the user's menu showed; rules from
// the decisions recorded during that build, found by the key, process and control they were
// asked about.
#include "environment/host/menu_explanation.h"

#include <algorithm>
#include <cstdio>

#include "environment/host/quoted.h"
#include "platform/fixed_text.h"

namespace host {

// Explains for each item of a menu whether the user saw it and which rule decided that.
// CatalogueOf builds the row tree and marks groups from the control-security questions asked;
// SeenRows pairs that tree with the rows shown; Explain runs Explainer over both, giving the
// window, controls, settings and rows in that order. RestrictingDecisions and LiftedRule pick out
// and word the decisions that held something back. Parents, shown flags and numbers are all
// indexes into the catalogue's order, so its rows must not be reordered once built.
std::vector<const ShownRow*> SeenRows(const Catalogue& catalogue, const MenuObservation& seen);

namespace {

using zeglib::SecurityDecision;

constexpr std::string_view kTreeApp = "Kevo:TreeApp";

bool Same(std::string_view a, std::string_view b) {
    return text::EqualIgnoringCase(a, b);
}

// The first decision of an operation whose arguments at the given places match, ignoring case.
const SecurityDecision*
Find(const std::vector<SecurityDecision>& decisions, std::string_view operation,
     std::initializer_list<std::pair<std::size_t, std::string_view>> asked) {
    for (const auto& decision : decisions) {
        if (decision.operation != operation)
            continue;
        bool matches = true;
        // The index is checked before the read, so a decision with too few arguments counts as no
        // match.
        for (const auto& [index, value] : asked)
            matches = matches && index < decision.arguments.size() &&
                      Same(decision.arguments[index], value);
        if (matches)
            return &decision;
    }
    return nullptr;
}

std::string Tuple(std::initializer_list<std::string_view> values) {
    std::string text = "(";
    // The text is longer than its opening bracket from the second value on, which is when a comma
    // is due.
    for (const std::string_view value : values)
        text += (text.size() > 1 ? ", " : "") + Quoted(value);
    return text + ")";
}

// Only the first character counts: "1" and "1D" restrict, while "2" and an empty answer do not.
bool Restricts(std::string_view answer) {
    return !answer.empty() && answer.front() == '1';
}
// The security service's answer "1" followed by "D" keeps the item, shown disabled.
bool RestrictsShownDisabled(std::string_view answer) {
    return Restricts(answer) && answer.size() > 1 && (answer[1] == 'D' || answer[1] == 'd');
}

std::string ProcessControlRule(const std::vector<SecurityDecision>& decisions,
                               std::string_view key) {
    // Argument 1 is the process, after the application. A question never asked and one answered
    // with nothing get the same wording.
    const auto* asked = Find(decisions, "LEERSPR", {{1, key}});
    if (!asked || asked->answer.empty())
        return "no process_control row for " + Quoted(key);
    return "process_control answer for " + Quoted(key) + " is " + Quoted(asked->answer);
}

// Arguments are user, application and procedure, and the row is named by the first and last. Any
// answer but "1" is a refusal.
std::string AccessRule(const SecurityDecision& asked) {
    const std::string row = Tuple({asked.arguments[0], asked.arguments[2]});
    return asked.answer == "1" ? "no refused_procedures row for " + row
                               : "refused_procedures row " + row;
}

// Reads the process, control and group at places 1 to 3, so the decision must carry all four
// arguments. The application at place 0 is left out of the text.
std::string ControlSecurityRule(const SecurityDecision& asked) {
    const std::string row = Tuple({asked.arguments[1], asked.arguments[2], asked.arguments[3]});
    if (asked.answer.empty())
        return "no control_security row for " + row;
    const std::string answers = "control_security row " + row + " answers " + Quoted(asked.answer);
    return Restricts(asked.answer) ? answers : answers + ", which does not restrict";
}

// The order print-menu prints for each row the user gets, "-" for the others.
std::vector<std::string> Numbers(const std::vector<bool>& shown) {
    std::vector<std::string> numbers;
    int order = 0;
    for (const bool is_shown : shown) {
        if (!is_shown) {
            numbers.emplace_back("-");
            continue;
        }
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", ++order);
        numbers.emplace_back(digits);
    }
    return numbers;
}

// A lift by decision leaves the setting name empty; Row makes the other kind, with no decision and
// a setting's name.
Lift Lifting(const SecurityDecision& decision) {
    return {decision, {}};
}

class Explainer {
  public:
    // Keeps references to its arguments and pointers into build.seen, so all of them must outlive
    // it.
    Explainer(const Catalogue& catalogue, const MenuBuild& build,
              const std::vector<SettingBuild>& settings, std::uint8_t request)
        : catalogue_(catalogue), build_(build), settings_(settings), request_(request),
          seen_(SeenRows(catalogue, build.seen)), shown_(ShownRows(catalogue, build.seen)),
          numbers_(Numbers(shown_)) {}

    std::vector<Explained> All() const {
        // Only the entries made by Row carry a catalogue index; the window, controls and settings
        // have -1 in that place.
        std::vector<Explained> all = {Window()};
        for (const auto& name : catalogue_.controls)
            all.push_back(Control(name));
        for (const auto& [identifier, value] : build_.variables)
            all.push_back({"setting",
                           "read",
                           identifier,
                           "",
                           value ? "system_variables value " + Quoted(*value)
                                 : "no system_variables row: the default applies",
                           -1,
                           {}});
        for (std::size_t i = 0; i < catalogue_.rows.size(); ++i)
            all.push_back(Row(i));
        return all;
    }

  private:
    const std::vector<SecurityDecision>& Decisions() const { return build_.decisions; }

    Explained Window() const {
        Explained window{"window",
                         build_.seen.opened ? "shown" : "hidden",
                         "the menu window",
                         std::string(kTreeApp),
                         "",
                         -1,
                         {}};
        // With no such question recorded the rule stays empty, even when the window is hidden.
        if (const auto* asked = Find(Decisions(), "O_VERIFI", {{2, kTreeApp}}))
            window.rule = AccessRule(*asked);
        return window;
    }

    Explained Control(const std::string& name) const {
        // Starts as hidden by a refused menu, and that stands when the window never opened. In an
        // open window, a control missing from those seen stays hidden but gets its rule from the
        // decisions below.
        Explained control{"control", "hidden", name, name, "the menu is refused", -1, {}};
        if (!build_.seen.opened)
            return control;
        for (const auto& seen : build_.seen.controls)
            if (Same(seen.name, name)) {
                control.text = seen.name;
                // Hidden wins over disabled when a control is both.
                control.state = seen.hidden ? "hidden" : seen.disabled ? "shown disabled" : "shown";
            }
        // An answer starting with '2' is caught before ControlSecurityRule, which would word it as
        // not restricting because Restricts looks for '1' alone. Its text names the request code
        // as well.
        const auto* asked = Find(Decisions(), "LEERSCC", {{1, kTreeApp}, {2, name}});
        if (!asked)
            control.rule = "controls are not checked: " + ProcessControlRule(Decisions(), kTreeApp);
        else if (!asked->answer.empty() && asked->answer.front() == '2')
            control.rule = "control_security row " +
                           Tuple({asked->arguments[1], asked->arguments[2], asked->arguments[3]}) +
                           " answers " + Quoted(asked->answer) + " and the request code is " +
                           std::to_string(request_);
        else
            control.rule = ControlSecurityRule(*asked);
        return control;
    }

    // Looks up process and key at places 1 and 2, the same pair by which CatalogueOf marks a row
    // as a group.
    const SecurityDecision* GroupAnswer(const CatalogueRow& row) const {
        return Find(Decisions(), "LEERSCC", {{1, row.process}, {2, row.key}});
    }

    // The causes are tried in order and the first that fits is given: menu refused, row shown,
    // group above hidden, own decision, setting. A hidden group comes before the row's own
    // decision because lifting the latter alone would still leave the row out of sight.
    Explained Row(std::size_t i) const {
        const CatalogueRow& row = catalogue_.rows[i];
        Explained e{numbers_[i],         "hidden", row.text, row.key, "the menu is refused",
                    static_cast<int>(i), {}};
        if (!build_.seen.opened)
            return e;
        if (shown_[i]) {
            // seen_[i] is not null here, since shown_ is worked out from the same matching.
            e.state = ShownDisabled(row, *seen_[i]) ? "shown disabled" : "shown";
            e.rule = ShownRule(row);
            return e;
        }
        if (const int group = HiddenGroupAbove(i); group >= 0) {
            const CatalogueRow& above = catalogue_.rows[static_cast<std::size_t>(group)];
            e.rule = "a parent group is hidden: " + Quoted(above.text);
            // A lift is offered only if the group's own answer restricts; a group missing for
            // another reason is named without one.
            if (const auto* asked = GroupAnswer(above); asked && Restricts(asked->answer))
                e.lifts.push_back(Lifting(*asked));
            return e;
        }
        // Groups are judged by control security and entries by the access check. A decision that
        // does not hold the row back falls through to the settings below.
        if (const auto* asked =
                row.group ? GroupAnswer(row) : Find(Decisions(), "O_VERIFI", {{2, row.key}});
            asked && (row.group ? Restricts(asked->answer) : asked->answer != "1")) {
            e.rule = row.group ? ControlSecurityRule(*asked) : AccessRule(*asked);
            e.lifts.push_back(Lifting(*asked));
            return e;
        }
        e.state = "not built";
        e.rule = "no recorded decision or setting names it";
        // Each setting's build is matched against this same catalogue, so index i means the same
        // row there. The first build that shows the row gives the rule and the only lift.
        for (const SettingBuild& setting : settings_)
            if (ShownRows(catalogue_, setting.seen)[i]) {
                e.rule = "a setting shaped the branch: " + setting.setting;
                e.lifts.push_back({std::nullopt, setting.name});
                break;
            }
        return e;
    }

    // A group shown disabled has its key blanked in the queue. Only a menu without the help
    // generator's row, which hands the queue out, is judged by the answer instead.
    bool ShownDisabled(const CatalogueRow& row, const ShownRow& seen) const {
        if (!row.group)
            return false;
        // An empty key and an absent one differ: empty means shown disabled, absent means that the
        // queue gave no key and the recorded answer decides.
        if (seen.key)
            return seen.key->empty();
        const auto* asked = GroupAnswer(row);
        return asked && RestrictsShownDisabled(asked->answer);
    }

    std::string ShownRule(const CatalogueRow& row) const {
        if (row.group) {
            if (const auto* asked = GroupAnswer(row))
                return ControlSecurityRule(*asked);
            // No question about the group means its check was off, so the process whose control
            // switches it is named instead. For entries below that process is the menu window's
            // own.
            return "the group is not checked: " + ProcessControlRule(Decisions(), row.group_switch);
        }
        if (const auto* asked = Find(Decisions(), "O_VERIFI", {{2, row.key}}))
            return AccessRule(*asked);
        return "entries are not checked: " + ProcessControlRule(Decisions(), kTreeApp);
    }

    // The highest group above the row that the menu did not show, -1 when there is none.
    int HiddenGroupAbove(std::size_t i) const {
        int hidden = -1;
        // Climbs to the root without stopping at the first hit, so the last one kept is the
        // highest. For a row in group 4 inside group 2, both hidden, the result is 2. A parent's
        // index is always lower than its child's, so the climb ends.
        for (int up = catalogue_.rows[i].parent; up >= 0;
             up = catalogue_.rows[static_cast<std::size_t>(up)].parent)
            if (catalogue_.rows[static_cast<std::size_t>(up)].group &&
                !shown_[static_cast<std::size_t>(up)])
                hidden = up;
        return hidden;
    }

    const Catalogue& catalogue_;
    const MenuBuild& build_;
    const std::vector<SettingBuild>& settings_;
    std::uint8_t request_;
    std::vector<const ShownRow*> seen_;
    // Must stay declared before numbers_, which is built from it, as members are initialised in
    // the order of declaration.
    std::vector<bool> shown_;
    std::vector<std::string> numbers_;
};

} // namespace

Catalogue CatalogueOf(const std::vector<QPRCRecord>& rows,
                      const std::vector<SecurityDecision>& decisions) {
    struct GroupAsk {
        std::string process, control, group_switch;
    };
    Catalogue catalogue;
    std::vector<GroupAsk> asks;
    std::string group_switch;
    // Relies on the decisions being in the order they were asked: each process question sets
    // group_switch, and the control questions after it take that value until the next one.
    for (const auto& decision : decisions) {
        if (decision.operation == "LEERSPR" && decision.arguments.size() == 2)
            group_switch = decision.arguments[1];
        if (decision.operation != "LEERSCC" || decision.arguments.size() != 4)
            continue;
        // Questions about the menu window's own process concern its controls; those about other
        // processes may each mark a row as a group.
        if (Same(decision.arguments[1], kTreeApp))
            catalogue.controls.push_back(decision.arguments[2]);
        else
            asks.push_back({decision.arguments[1], decision.arguments[2], group_switch});
    }
    for (const QPRCRecord& record : rows) {
        // The sign of LEVEL is dropped, so -2 and 2 both give depth 2 and the search for a parent
        // sees only the nesting.
        CatalogueRow row{std::string(record.ORDEN.Trimmed()),
                         std::string(record.TEXTO.Trimmed()),
                         std::string(record.PROCEDIMIENTO.Trimmed()),
                         std::string(record.PROCESO.Trimmed()),
                         std::abs(record.LEVEL),
                         -1,
                         false,
                         {}};
        // The parent is the nearest earlier row of smaller depth. With depths 1, 2, 3, 2 the last
        // row passes over rows 2 and 1 and gets parent 0; a row with nothing shallower before it
        // keeps -1.
        for (int up = static_cast<int>(catalogue.rows.size()) - 1; up >= 0; --up)
            if (catalogue.rows[static_cast<std::size_t>(up)].depth < row.depth) {
                row.parent = up;
                break;
            }
        // A row nobody asked about stays an entry. When several questions match, the last one's
        // group_switch is kept.
        for (const GroupAsk& ask : asks)
            if (Same(ask.process, row.process) && Same(ask.control, row.key)) {
                row.group = true;
                row.group_switch = ask.group_switch;
            }
        catalogue.rows.push_back(std::move(row));
    }
    return catalogue;
}

// For each catalogue row, the row seen that is it, or nothing. The rows seen are the catalogue's
// in order with some left out, so each is matched to the next catalogue row of that text and
// depth.
std::vector<const ShownRow*> SeenRows(const Catalogue& catalogue, const MenuObservation& seen) {
    // Catalogue A, B, C against seen A, C gives A, nothing, C. Of two equal catalogue rows the
    // earlier takes the match. A seen row that fits none of the remaining ones holds next still,
    // leaving everything after it unmatched. The pointers lead into seen.rows, which must outlive
    // the result.
    std::vector<const ShownRow*> matched(catalogue.rows.size(), nullptr);
    std::size_t next = 0;
    for (std::size_t i = 0; i < catalogue.rows.size() && next < seen.rows.size(); ++i) {
        const auto& row = catalogue.rows[i];
        if (seen.rows[next].text == row.text && seen.rows[next].depth == row.depth)
            matched[i] = &seen.rows[next++];
    }
    return matched;
}

// One flag for each catalogue row, so callers can index the result with a catalogue index.
std::vector<bool> ShownRows(const Catalogue& catalogue, const MenuObservation& seen) {
    std::vector<bool> shown;
    for (const ShownRow* row : SeenRows(catalogue, seen))
        shown.push_back(row != nullptr);
    return shown;
}

std::vector<SecurityDecision> RestrictingDecisions(const MenuBuild& build) {
    std::vector<SecurityDecision> restricting;
    for (const auto& decision : build.decisions) {
        // The argument count is tested before the arguments are read. Decisions on the menu
        // window's own key or process are left out, as they govern the window and its controls,
        // not a row.
        const bool refused = decision.operation == "O_VERIFI" && decision.answer != "1" &&
                             decision.arguments.size() == 3 &&
                             !Same(decision.arguments[2], kTreeApp);
        const bool restricted = decision.operation == "LEERSCC" && Restricts(decision.answer) &&
                                decision.arguments.size() == 4 &&
                                !Same(decision.arguments[1], kTreeApp);
        // A question asked twice with the same answer is kept once, at its first place.
        if ((refused || restricted) &&
            std::find(restricting.begin(), restricting.end(), decision) == restricting.end())
            restricting.push_back(decision);
    }
    return restricting;
}

std::string LiftedRule(const Catalogue& catalogue, const SecurityDecision& decision) {
    if (decision.operation == "O_VERIFI")
        return AccessRule(decision);
    // A control-security decision that belongs to a group in the catalogue is worded with that
    // group's text; one that matches no group gets the bare rule.
    for (const auto& row : catalogue.rows)
        if (row.group && Same(row.process, decision.arguments[1]) &&
            Same(row.key, decision.arguments[2]))
            return "a group that builds it is hidden: " + Quoted(row.text) + ", " +
                   ControlSecurityRule(decision);
    return ControlSecurityRule(decision);
}

std::vector<Explained> Explain(const Catalogue& catalogue, const MenuBuild& build,
                               const std::vector<SettingBuild>& settings, std::uint8_t request) {
    return Explainer(catalogue, build, settings, request).All();
}

} // namespace host
