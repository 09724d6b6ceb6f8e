// The catalogue comes from one build in which the security service grants everything and asks
// about every group; each user's menu from a build with the installed policy and settings, both
// recorded. A row that no decision left out is built again with each setting put back to its
// default, to name the setting that shaped it.
#include "environment/host/explain_command.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

#include "environment/common/translation.h"
#include "environment/host/lifted_policy.h"
#include "environment/host/menu_explanation.h"
#include "environment/host/print_menu.h"
#include "environment/host/quoted.h"
#include "environment/host/recording_variables.h"
#include "environment/host/session_globals.h"
#include "environment/zeglib/installed_policy.h"
#include "platform/fixed_text.h"
#include "platform/shared_data.h"

namespace host {
namespace {

// Grants every procedure and puts every key under control security, so that every row is built
// and every group is asked about.
class EverythingAsked : public zeglib::GrantEverything {
  public:
    std::string ProcessControl(std::string_view, std::string_view) override { return "1"; }
};

// The policy, the variable source and the flags in force when it was made, put back when it goes.
class InForce {
  public:
    // Takes copies of all three, and the shared pointers keep the policy and the source alive
    // while others are installed in their place.
    InForce()
        : policy_(zeglib::InstalledPolicy()), variables_(varsis::InstalledSource()),
          flags_(GLO::BOTON.Get()) {}
    ~InForce() {
        zeglib::InstallPolicy(policy_);
        varsis::InstallSource(variables_);
        GLO::BOTON.Set(flags_);
    }
    InForce(const InForce&) = delete;
    InForce& operator=(const InForce&) = delete;

    const std::shared_ptr<zeglib::SecurityPolicy>& Policy() const { return policy_; }
    const std::shared_ptr<varsis::VariableSource>& Variables() const { return variables_; }
    const std::string& Flags() const { return flags_; }

  private:
    std::shared_ptr<zeglib::SecurityPolicy> policy_;
    std::shared_ptr<varsis::VariableSource> variables_;
    std::string flags_;
};

// Explains menus against one catalogue, which the constructor reads once. For() then takes one
// user at a time: it builds that user's menu, builds it again with single settings lifted, and
// follows the rules behind each row left out. Every such build goes through Build(), which swaps
// the policy, the variables and the flags in, observes the menu and swaps them back. These are
// process-wide, so two explainers must not work at the same time.
class MenuExplainer {
  public:
    MenuExplainer(ModuleLifetime& module, const Settings& settings)
        : module_(module), settings_(settings) {
        // The recorder wraps the policy that grants everything, so its decisions list the
        // questions the full menu asks; CatalogueOf joins them to the rows.
        auto asked = std::make_shared<zeglib::RecordingPolicy>(std::make_shared<EverythingAsked>());
        zeglib::InstallPolicy(asked);
        // The source and the flags in force are taken out as well, so that they do not shape the
        // catalogue.
        varsis::InstallSource(nullptr);
        GLO::BOTON.Set("");
        std::string problem;
        const auto rows = CaptureMenuRows(module_, problem);
        zeglib::InstallPolicy(in_force_.Policy());
        varsis::InstallSource(in_force_.Variables());
        GLO::BOTON.Set(in_force_.Flags());
        if (!rows)
            throw common::Failure(common::Text("cannot read the whole catalogue: %s", problem));
        catalogue_ = CatalogueOf(*rows, asked->Decisions());
    }

    std::vector<Explained> For(const store::UserRecord& user) {
        // The session globals must name the user before the first build, since the menu is built
        // for whoever they describe.
        FillSessionGlobals({user, {}}, settings_);
        // The keys of the builds do not name the user, so a build kept from the last user would be
        // taken for this one's.
        builds_.clear();
        // Cleared just before the user's own build, so that the reads listed below are those of
        // this build and not of the catalogue's or an earlier user's.
        varsis::ClearReads();
        // With no lifts this is the menu as the user gets it. The reference stays good while
        // further builds are added, because a std::map does not move its elements.
        const MenuBuild& build = Build({});
        std::vector<SettingBuild> settings;
        for (const auto& read : varsis::Reads()) {
            // Build() takes the replacement value from here, so the default must be stored before
            // the variable is lifted.
            defaults_[read.identifier] = read.default_value;
            const auto answered = build.variables.find(read.identifier);
            // A variable with no recorded answer, or recorded as having none, counts as its
            // default. With default 0, an answer of 1 makes it a setting to explain; an answer of
            // 0, or none, does not.
            const std::string value = answered == build.variables.end()
                                          ? read.default_value
                                          : answered->second.value_or(read.default_value);
            if (value != read.default_value)
                settings.push_back({"system_variables " + read.identifier + " is " + Quoted(value),
                                    {},
                                    read.identifier});
        }
        // The flags are no system variable, so they join the list under a name of their own, which
        // Build() recognises.
        if (const auto flags = text::TrimRight(in_force_.Flags()); !flags.empty())
            settings.push_back({"GLO:BOTON (flags= in the INI file) is " + Quoted(flags),
                                {},
                                std::string(kFlags)});
        // One build for each setting, with that setting alone put back, so that a difference from
        // the user's menu can be laid to it.
        for (auto& setting : settings)
            setting.seen = Build({{std::nullopt, setting.name}}).seen;
        auto items = Explain(catalogue_, build, settings, settings_.command_line.request);
        // Only catalogue rows that are not shown are followed further, and only when the menu
        // opened: otherwise there is no row whose return could be watched for.
        for (auto& item : items)
            if (item.row >= 0 && item.state != "shown" && item.state != "shown disabled" &&
                build.seen.opened)
                NameEveryRuleThatKeepsItOut(item, settings);
        return items;
    }

  private:
    static constexpr std::string_view kFlags = "GLO:BOTON";
    // A rule taken away may reveal another that keeps the row out; this many are followed.
    static constexpr int kMostRules = 3;

    // The menu built with the rules taken away, built once for each set of them.
    const MenuBuild& Build(const std::vector<Lift>& lifts) {
        // The key joins the lifts in the order given: a decision as its operation and arguments, a
        // setting as a line such as "setting GLO:BOTON". No lifts give the empty key, the user's
        // own menu.
        std::string key;
        std::vector<zeglib::SecurityDecision> decisions;
        // Answers from the source in force, except for the variables replaced below, and records
        // what it answered.
        auto variables = std::make_shared<RecordingVariables>(in_force_.Variables());
        bool flags = true;
        for (const Lift& lift : lifts) {
            if (lift.decision) {
                decisions.push_back(*lift.decision);
                key += lift.decision->operation + Tuple(lift.decision->arguments);
            } else {
                key += "setting " + lift.setting + "\n";
                if (lift.setting == kFlags)
                    flags = false;
                else
                    variables->Replace(lift.setting, defaults_[lift.setting]);
            }
        }
        if (const auto built = builds_.find(key); built != builds_.end())
            return built->second;
        // The recorder is outermost, so it notes the answers the menu really got, after the lifted
        // decisions were changed.
        auto recorded = std::make_shared<zeglib::RecordingPolicy>(
            std::make_shared<LiftedPolicy>(in_force_.Policy(), std::move(decisions)));
        zeglib::InstallPolicy(recorded);
        varsis::InstallSource(variables);
        GLO::BOTON.Set(flags ? in_force_.Flags() : "");
        // The braces fix the order from left to right: the menu is observed first, and only then
        // are the decisions and answers it caused read out.
        MenuBuild build{ObserveMenu(module_), recorded->Decisions(), variables->Answered()};
        // Should the observation throw, these lines are skipped and in_force_ puts the same three
        // back when the explainer goes.
        zeglib::InstallPolicy(in_force_.Policy());
        varsis::InstallSource(in_force_.Variables());
        GLO::BOTON.Set(in_force_.Flags());
        // The reference lasts until For() clears the builds for the next user.
        return builds_.emplace(key, std::move(build)).first->second;
    }

    // The values {"abc", "x"} become a tab, ABC, a tab, X and a line break. Upper case lets
    // decisions that differ only in case share one build.
    static std::string Tuple(const std::vector<std::string>& values) {
        std::string text;
        for (const auto& value : values)
            text += "\t" + text::Upper(value);
        return text + "\n";
    }

    // The row is an index into the catalogue, so it must not be negative; items that are no row
    // have to be kept away from here.
    bool Shows(const MenuBuild& build, int row) const {
        return ShownRows(catalogue_, build.seen)[static_cast<std::size_t>(row)];
    }

    // The first rule of the build whose taking away, with the rules already taken, shows the row;
    // else the first setting that lets the row's own rule be found.
    std::optional<std::pair<Lift, std::string>>
    FirstRuleKeepingOut(int row, const std::vector<Lift>& taken, const MenuBuild& in,
                        const std::vector<SettingBuild>& settings) {
        // Decisions come before settings, so where either would bring the row back, the decision
        // is the one named.
        std::vector<std::pair<Lift, std::string>> candidates;
        for (const auto& decision : RestrictingDecisions(in))
            candidates.push_back({{decision, {}}, LiftedRule(catalogue_, decision)});
        for (const auto& setting : settings)
            candidates.push_back(
                {{std::nullopt, setting.name}, "a setting shaped the branch: " + setting.setting});
        // The settings are those of the user's own menu, so one already taken would otherwise be
        // offered again at each step.
        std::erase_if(candidates, [&](const auto& c) {
            return std::find(taken.begin(), taken.end(), c.first) != taken.end();
        });
        const auto with = [&](const Lift& lift) {
            auto lifts = taken;
            lifts.push_back(lift);
            return lifts;
        };
        // Each candidate is tried on top of the rules already taken, at the cost of a menu build
        // unless that build is kept.
        for (const auto& candidate : candidates)
            if (Shows(Build(with(candidate.first)), row))
                return candidate;
        // No single candidate shows the row. A setting is still worth taking if, without it,
        // Explain() finds a rule for the row, which the caller then follows as its next step.
        for (const auto& candidate : candidates)
            if (!candidate.first.decision) {
                // Already built by the loop above, so this comes from the kept builds.
                const MenuBuild& built = Build(with(candidate.first));
                const auto there = Explain(catalogue_, built, {}, settings_.command_line.request);
                if (!RowOf(there, row).lifts.empty())
                    return candidate;
            }
        return std::nullopt;
    }

    // The row must be among the items, as the result of the search is used untested. The reference
    // points into items, which must outlive it.
    static const Explained& RowOf(const std::vector<Explained>& items, int row) {
        return *std::find_if(items.begin(), items.end(),
                             [row](const Explained& item) { return item.row == row; });
    }

    // Follows the rules that keep the row out until taking them all away shows it, and names
    // them all; a row no rule brings back keeps the first explanation.
    void NameEveryRuleThatKeepsItOut(Explained& item, const std::vector<SettingBuild>& settings) {
        // The rules lifted so far, their texts, and the rule to lift next, which starts as the one
        // Explain() gave. The item is changed only on success, so giving up at any point leaves
        // its first explanation whole.
        std::vector<Lift> taken;
        std::vector<std::string> rules;
        std::vector<Lift> next = item.lifts;
        std::string next_rule = item.rule;
        // The build whose decisions are searched: the user's own at first, then the one with the
        // rules taken so far.
        const MenuBuild* in = &Build({});
        for (int step = 0; step < kMostRules; ++step) {
            // Explain() named nothing to lift, so the candidates are tried out one by one.
            if (next.empty()) {
                const auto found = FirstRuleKeepingOut(item.row, taken, *in, settings);
                if (!found)
                    return;
                next = {found->first};
                next_rule = found->second;
            }
            // Rules add up: each build lifts all of those taken, since a row kept out by two rules
            // shows only when both are gone.
            taken.insert(taken.end(), next.begin(), next.end());
            rules.push_back(next_rule);
            const MenuBuild& lifted = Build(taken);
            if (Shows(lifted, item.row)) {
                // Left out by a decision first, it was hidden rather than shaped by a setting.
                if (taken.front().decision)
                    item.state = "hidden";
                // Rules A and B, found in that order, read "A; then B", and the lifts hold both.
                item.rule = rules.front();
                for (std::size_t i = 1; i < rules.size(); ++i)
                    item.rule += "; then " + rules[i];
                item.lifts = taken;
                return;
            }
            // Still left out: the menu without the rules taken is explained afresh, and what now
            // keeps the row out is lifted in the next round. Settings are not passed, so this
            // explanation cannot name one; FirstRuleKeepingOut() looks for those.
            const auto there = Explain(catalogue_, lifted, {}, settings_.command_line.request);
            next = RowOf(there, item.row).lifts;
            next_rule = RowOf(there, item.row).rule;
            in = &lifted;
        }
    }

  private:
    // Declared first, so it notes what is in force before the constructor's body changes it, and
    // puts it back even when that body throws.
    InForce in_force_;
    ModuleLifetime& module_;
    const Settings& settings_;
    Catalogue catalogue_;
    // The menus of the current user, by the key Build() makes of the lifts.
    std::map<std::string, MenuBuild> builds_;
    std::map<std::string, std::string> defaults_; // of each variable read
};

// The number print-menu prints is taken with or without its leading zeros.
bool IsOrder(const Explained& item, const std::string& entry) {
    // Nine digits at most, so the number fits an int: 999999999 is below 2147483647, while ten
    // digits could make std::stoi throw.
    const bool digits =
        !entry.empty() && entry.size() <= 9 &&
        std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The tests stand before the conversions, so std::stoi sees neither the "-" of a row without a
    // number nor an entry that is no number. An entry of 007 matches item 7.
    return item.row >= 0 && item.item != "-" && digits && std::stoi(item.item) == std::stoi(entry);
}

// The text must match exactly, the key in either case. An item without a key is never matched by
// key.
bool Names(const Explained& item, const std::string& entry) {
    return item.text == entry || (!item.key.empty() && text::EqualIgnoringCase(item.key, entry)) ||
           IsOrder(item, entry);
}

void WriteExplained(const std::vector<Explained>& items, std::ostream& out) {
    out << "item\tstate\ttext\tkey\trule\n";
    for (const auto& item : items)
        out << item.item << '\t' << item.state << '\t' << item.text << '\t' << item.key << '\t'
            << item.rule << '\n';
}

// The reason goes to standard error, so the table's stream stays free of it; the returned 1 is the
// caller's exit status.
int Refuse(const common::Message& message) {
    std::fprintf(stderr, "kevo-host: %s\n", message.Shown().c_str());
    return 1;
}

// The items of both menus, settings left out: each user reads settings of their own.
std::vector<Explained> Comparable(std::vector<Explained> items) {
    std::erase_if(items, [](const Explained& item) { return item.item == "setting"; });
    return items;
}

} // namespace

int ExplainMenu(ModuleLifetime& module, const Settings& settings, const store::UserRecord& user,
                const std::string& entry, std::ostream& out) {
    try {
        MenuExplainer explainer(module, settings);
        auto items = explainer.For(user);
        if (!entry.empty()) {
            // The whole menu is explained first and filtered afterwards, so several items can
            // remain when they share a text or key.
            std::erase_if(items, [&](const Explained& item) { return !Names(item, entry); });
            if (items.empty())
                return Refuse(common::Text("cannot explain %s: no entry, control or window of "
                                           "the menu has that key or text",
                                           Quoted(entry)));
        }
        WriteExplained(items, out);
        return 0;
    } catch (const std::runtime_error& e) {
        return Refuse(common::Text("cannot explain the menu of %s: %s", Quoted(user.name),
                                   common::MessageOf(e)));
    }
}

int CompareMenus(ModuleLifetime& module, const Settings& settings, store::Store& store,
                 const store::UserRecord& signed_in, std::ostream& out) {
    // The two users' names; both are indexed below, so the command line must have supplied two.
    const auto& names = settings.command_line.operands;
    // Checked before the names are looked up, so the refusal does not tell whether a user exists.
    if (!signed_in.administrator)
        return Refuse(common::Text("cannot compare menus: %s is not an administrator "
                                   "(users.administrator is 0, or the server did not ask the "
                                   "session's password)",
                                   Quoted(signed_in.name)));
    std::vector<store::UserRecord> users;
    for (const auto& name : names) {
        auto user = store.User(name);
        // Every name is looked up before the first build, so an unknown one ends the command
        // early.
        if (!user)
            return Refuse(
                common::Text("cannot compare menus: the database has no user %s", Quoted(name)));
        users.push_back(std::move(*user));
    }
    try {
        // One explainer serves both users, so both lists come from the same catalogue and can be
        // compared position by position.
        MenuExplainer explainer(module, settings);
        const auto first = Comparable(explainer.For(users[0]));
        const auto second = Comparable(explainer.For(users[1]));
        bool differ = false;
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
            // Only the states count: a row hidden from both users by different rules is no
            // difference.
            if (first[i].state == second[i].state)
                continue;
            // The heading waits for the first difference, so equal menus print nothing and return
            // 0.
            if (!differ)
                out << "item\ttext\tkey\t" << names[0] << "\trule for " << names[0] << "\t"
                    << names[1] << "\trule for " << names[1] << "\n";
            differ = true;
            out << first[i].item << '\t' << first[i].text << '\t' << first[i].key << '\t'
                << first[i].state << '\t' << first[i].rule << '\t' << second[i].state << '\t'
                << second[i].rule << '\n';
        }
        return differ ? 1 : 0;
    } catch (const std::runtime_error& e) {
        return Refuse(common::Text("cannot compare menus: %s", common::MessageOf(e)));
    }
}

} // namespace host
