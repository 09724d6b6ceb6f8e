// The parser of run-script: any text either parses into actions or names the first line that is
// not one. Messages and the actions' lines, as shown, hold no control byte and stay short;
// actions keep their lines in order with the operands their action needs, and written out again
// from their operands they parse into the same actions.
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

// Escaped and shortened for messages: 80 characters of at most four bytes each, and "...".
constexpr std::size_t kLongestShown = 80 * 4 + 3;

bool Shown(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

const char* NameOf(host::ActionKind kind) {
    using K = host::ActionKind;
    switch (kind) {
    case K::Type:
        return "type";
    case K::Select:
        return "select";
    case K::Accept:
        return "accept";
    case K::Choose:
        return "choose";
    case K::Press:
        return "press";
    case K::Check:
        return "check";
    case K::Expand:
        return "expand";
    case K::Collapse:
        return "collapse";
    case K::HotKey:
        return "hotkey";
    case K::Answer:
        return "answer";
    case K::Event:
        return "event";
    case K::WaitLaunch:
        return "wait-launch";
    case K::Close:
        return "close";
    case K::BringBack:
        return "bring-back";
    }
    return "";
}

std::string WrittenOut(const host::ScriptAction& action) {
    std::string line = NameOf(action.kind);
    for (const std::string* operand : {&action.target, &action.text})
        if (!operand->empty())
            line += " " + *operand;
    return line;
}

bool Same(const host::ScriptAction& a, const host::ScriptAction& b) {
    return a.kind == b.kind && a.target == b.target && a.text == b.text;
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
        if (!Shown(message))
            Fail("an error repeats a control byte", message);
        return 0;
    }
    const auto& actions = std::get<std::vector<host::ScriptAction>>(parsed);
    std::string written;
    int previous = 0;
    for (const host::ScriptAction& action : actions) {
        if (action.line <= previous || action.line > LineCount(script))
            Fail("an action's line is out of order", action.source);
        previous = action.line;
        if (action.source.empty() || !Shown(action.source) || action.source.size() > kLongestShown)
            Fail("an action's line is not shown escaped and short", action.source);
        if (action.kind == host::ActionKind::Type && (action.target.empty() || action.text.empty()))
            Fail("type lacks its control or its text", action.source);
        written += WrittenOut(action) + "\n";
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
