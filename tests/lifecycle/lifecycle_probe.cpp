// A host for one life-cycle case: loads libkevo.so afresh, runs the steps named on its command
// line and prints what the siblings and the table managers saw, one fact a line:
//   call <key> [errors=<who> ini=<who>]   every recorded sibling call, in order
//   tables <who> <count>                  how the calling thread's table managers are bound
//   error <who> <code> <procedure>: <text> an error that reached one of the host's managers
//   note <text>                           what a hook observed
//   load-failed <message>                 the module did not load (exit code 3)
// <who> is host, other, null or module (the module's own error manager).
//
// Steps: init-host, init-other, init-null (both arguments null), init-null-errors (null error
// manager, the host's INI manager), kill, source, tables, reenter-at:<MODULE> (that sibling's INIT
// calls KEVO:INIT again), name:<procedure> (on the host's manager), fail-open:<TABLE>,
// open:<TABLE>.
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "environment/bdcom/scripted_tables.h"
#include "environment/host/module_loader.h"
#include "environment/runtime/installation.h"
#include "environment/siblings/call_log.h"
#include "platform/shared_data.h"

namespace {

std::vector<std::string> notes;

// A host's error manager that keeps what reaches it.
class RecordingErrors : public ErrorClass {
  public:
    explicit RecordingErrors(std::string who) : who_(std::move(who)) {}
    void Throw(int code, std::string_view message) override {
        notes.push_back("error " + who_ + " " + std::to_string(code) + " " + ProcedureName() +
                        ": " + std::string(message));
    }

  private:
    std::string who_;
};

RecordingErrors host_errors("host");
RecordingErrors other_errors("other");
INIClass host_ini;
INIClass other_ini;

std::string Who(const void* manager) {
    if (manager == nullptr)
        return "null";
    if (manager == &host_errors || manager == &host_ini)
        return "host";
    if (manager == &other_errors || manager == &other_ini)
        return "other";
    return "module";
}

// The relation manager of a table the module reads, or null.
RelationManager* RelationOf(std::string_view table) {
    if (table == "TAO")
        return &RELATE_TAO();
    if (table == "VSY")
        return &RELATE_VSY();
    return nullptr;
}

void PrintTables() {
    std::map<std::string, int> counts;
    for (const FileManager* table : bdcom::AllTableManagers())
        ++counts[Who(table->Errors())];
    for (const auto& [who, count] : counts)
        std::printf("tables %s %d\n", who.c_str(), count);
}

void PrintCalls() {
    for (const auto& call : standin::Calls()) {
        std::printf("call %s", call.key.c_str());
        if (call.key.ends_with(":INIT"))
            std::printf(" errors=%s ini=%s", Who(call.errors).c_str(), Who(call.ini).c_str());
        std::printf("\n");
    }
}

// Runs one step; false when the step is unknown.
bool RunStep(const host::ModuleEntries& kevo, bdcom::ScriptedTables& tables,
             std::string_view step) {
    const auto colon = step.find(':');
    const std::string_view verb = step.substr(0, colon);
    const std::string argument(colon == std::string_view::npos ? "" : step.substr(colon + 1));
    if (step == "init-host")
        kevo.init(&host_errors, &host_ini);
    else if (step == "init-other")
        kevo.init(&other_errors, &other_ini);
    else if (step == "init-null")
        kevo.init(nullptr, nullptr);
    else if (step == "init-null-errors")
        kevo.init(nullptr, &host_ini);
    else if (step == "kill")
        kevo.kill();
    else if (step == "source")
        kevo.source();
    else if (step == "tables")
        PrintTables();
    else if (verb == "reenter-at")
        standin::SetInitHook([&kevo, argument](std::string_view module, ErrorClass*, INIClass*) {
            if (module != argument)
                return;
            kevo.init(&other_errors, &other_ini);
            notes.push_back("note KEVO:INIT from " + argument + " returned");
        });
    else if (verb == "name")
        host_errors.SetProcedureName(argument);
    else if (verb == "fail-open")
        tables.FailOpen(argument);
    else if (verb == "open" && RelationOf(argument) != nullptr)
        notes.push_back("note open " + argument + " gave " +
                        std::to_string(RelationOf(argument)->Open()));
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::filesystem::path library;
    if (arguments.size() >= 2 && arguments[0] == "--library") {
        library = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    auto tables = std::make_shared<bdcom::ScriptedTables>();
    bdcom::InstallTableSource(tables);
    try {
        if (library.empty())
            library = winrt::installation::LibraryFolder() / "libkevo.so";
        host::LoadedModule module(library);
        for (const auto step : arguments)
            if (!RunStep(module.Entries(), *tables, step)) {
                std::fprintf(stderr, "unknown step %.*s\n", static_cast<int>(step.size()),
                             step.data());
                return 2;
            }
        PrintCalls();
        for (const auto& note : notes)
            std::printf("%s\n", note.c_str());
        standin::SetInitHook(nullptr);
    } catch (const std::exception& failure) {
        std::printf("load-failed %s\n", failure.what());
        return 3;
    }
    bdcom::InstallTableSource(nullptr);
    return 0;
}
