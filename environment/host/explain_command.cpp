// The catalogue comes from one build in which the security service grants everything and asks
// about every group; each user's menu from a build with the installed policy and settings, both
// recorded. A row that no decision left out is built again with each setting put back to its
// default, to name the setting that shaped it.
#include "environment/host/explain_command.h"

#include <cstdio>
#include <stdexcept>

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

class MenuExplainer {
  public:
    MenuExplainer(ModuleLifetime& module, const Settings& settings)
        : module_(module), settings_(settings) {
        auto asked = std::make_shared<zeglib::RecordingPolicy>(std::make_shared<EverythingAsked>());
        zeglib::InstallPolicy(asked);
        varsis::InstallSource(nullptr);
        GLO::BOTON.Set("");
        std::string problem;
        const auto rows = CaptureMenuRows(module_, problem);
        zeglib::InstallPolicy(in_force_.Policy());
        varsis::InstallSource(in_force_.Variables());
        GLO::BOTON.Set(in_force_.Flags());
        if (!rows)
            throw std::runtime_error("cannot read the whole catalogue: " + problem);
        catalogue_ = CatalogueOf(*rows, asked->Decisions());
    }

    std::vector<Explained> For(const store::UserRecord& user) {
        FillSessionGlobals({user, {}}, settings_);
        auto decisions = std::make_shared<zeglib::RecordingPolicy>(in_force_.Policy());
        auto variables = std::make_shared<RecordingVariables>(in_force_.Variables());
        zeglib::InstallPolicy(decisions);
        varsis::InstallSource(variables);
        varsis::ClearReads();
        MenuBuild build{ObserveMenu(module_), decisions->Decisions(), variables->Answered()};
        const auto reads = varsis::Reads();
        std::vector<SettingBuild> settings;
        for (const auto& read : reads) {
            const auto answered = build.variables[read.identifier];
            const std::string value = answered.value_or(read.default_value);
            if (value == read.default_value)
                continue;
            auto put_back = std::make_shared<RecordingVariables>(in_force_.Variables());
            put_back->Replace(read.identifier, read.default_value);
            varsis::InstallSource(put_back);
            settings.push_back({"system_variables " + read.identifier + " is " + Quoted(value),
                                ObserveMenu(module_)});
        }
        varsis::InstallSource(in_force_.Variables());
        if (const std::string flags = GLO::BOTON.Get(); !text::TrimRight(flags).empty()) {
            GLO::BOTON.Set("");
            settings.push_back(
                {"GLO:BOTON (flags= in the INI file) is " + Quoted(text::TrimRight(flags)),
                 ObserveMenu(module_)});
            GLO::BOTON.Set(flags);
        }
        zeglib::InstallPolicy(in_force_.Policy());
        return Explain(catalogue_, build, settings, settings_.command_line.request);
    }

  private:
    InForce in_force_;
    ModuleLifetime& module_;
    const Settings& settings_;
    Catalogue catalogue_;
};

bool Names(const Explained& item, const std::string& entry) {
    return item.text == entry || (!item.key.empty() && text::EqualIgnoringCase(item.key, entry));
}

void WriteExplained(const std::vector<Explained>& items, std::ostream& out) {
    out << "item\tstate\ttext\tkey\trule\n";
    for (const auto& item : items)
        out << item.item << '\t' << item.state << '\t' << item.text << '\t' << item.key << '\t'
            << item.rule << '\n';
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "kevo-host: %s\n", message.c_str());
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
            std::erase_if(items, [&](const Explained& item) { return !Names(item, entry); });
            if (items.empty())
                return Refuse("cannot explain " + Quoted(entry) +
                              ": no entry, control or window of the menu has that key or text");
        }
        WriteExplained(items, out);
        return 0;
    } catch (const std::runtime_error& e) {
        return Refuse("cannot explain the menu of " + Quoted(user.name) + ": " + e.what());
    }
}

int CompareMenus(ModuleLifetime& module, const Settings& settings, store::Store& store,
                 const store::UserRecord& signed_in, std::ostream& out) {
    const auto& names = settings.command_line.operands;
    if (!signed_in.administrator)
        return Refuse(
            "cannot compare menus: " + Quoted(signed_in.name) +
            " is not an administrator (users.administrator is 0, or the server did not ask "
            "the session's password)");
    std::vector<store::UserRecord> users;
    for (const auto& name : names) {
        auto user = store.User(name);
        if (!user)
            return Refuse("cannot compare menus: the database has no user " + Quoted(name));
        users.push_back(std::move(*user));
    }
    try {
        MenuExplainer explainer(module, settings);
        const auto first = Comparable(explainer.For(users[0]));
        const auto second = Comparable(explainer.For(users[1]));
        bool differ = false;
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
            if (first[i].state == second[i].state)
                continue;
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
        return Refuse(std::string("cannot compare menus: ") + e.what());
    }
}

} // namespace host
