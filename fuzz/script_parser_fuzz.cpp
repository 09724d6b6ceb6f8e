// The parser of run-script: any text either parses into actions or names the first line that is
// not one. Actions keep their lines in order, each as written without comment and blanks, with
// the operands its action needs; the lines of the actions, written out again, parse into the
// same actions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "environment/host/script_parser.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

int LineCount(const std::string& script) {
    int lines = 0;
    for (std::size_t at = 0; at < script.size(); ++lines) {
        const auto end = script.find('\n', at);
        at = end == std::string::npos ? script.size() : end + 1;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool Same(const host::ScriptAction& a, const host::ScriptAction& b) {
    return a.source == b.source && a.kind == b.kind && a.target == b.target && a.text == b.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const auto parsed = host::ParseScript(script);
    if (const auto* error = std::get_if<host::ScriptError>(&parsed)) {
        const std::string& message = error->message;
        int line = 0;
        if (std::sscanf(message.c_str(), "line %d: ", &line) != 1 || line < 1 ||
            line > LineCount(script))
            Fail("an error names no line of the script", message);
        return 0;
    }
    const auto& actions = std::get<std::vector<host::ScriptAction>>(parsed);
    std::string written;
    int previous = 0;
    for (const host::ScriptAction& action : actions) {
        if (action.line <= previous || action.line > LineCount(script))
            Fail("an action's line is out of order", action.source);
        previous = action.line;
        if (action.source.empty() || action.source.find_first_of("#\n") != std::string::npos ||
            IsBlank(action.source.front()) || IsBlank(action.source.back()))
            Fail("an action's line is not as written without comment and blanks", action.source);
        if (action.kind == host::ActionKind::Type && (action.target.empty() || action.text.empty()))
            Fail("type lacks its control or its text", action.source);
        written += action.source + "\n";
    }
    const auto again = host::ParseScript(written);
    const auto* reparsed = std::get_if<std::vector<host::ScriptAction>>(&again);
    if (reparsed == nullptr || reparsed->size() != actions.size())
        Fail("the actions written out again do not parse", written);
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (!Same(actions[i], (*reparsed)[i]))
            Fail("an action written out again parses differently", actions[i].source);
    return 0;
}
