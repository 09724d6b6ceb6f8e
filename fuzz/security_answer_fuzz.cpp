// A stored security answer, any bytes, read by the security service and acted on by the menu,
// against the rule of docs/data.md: an answer that is not readable text (well-formed UTF-8
// without control characters) counts as "1", the strictest; a first character "1" restricts, and
// a second character "D" or "d" then shows the group or control disabled, any other hides it.
// The first input byte picks what the answer is for: 0 a group of the tree, 1 a control of the
// window, 2 the window's process control (its controls then answered "1").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "environment/runtime/window.h"
#include "environment/store/security_answer.h"
#include "environment/zeglib/security_policy.h"
#include "fuzz/reference_text.h"
#include "menu/entry_queue.h"
#include "platform/shared_data.h"
#include "state/tree_app_constants.h"
#include "state/tree_app_state.h"
#include "window/control_security.h"
#include "window/window_definition.h"

namespace {

enum class Shown { Normally, Disabled, Hidden };

// The code points of well-formed UTF-8, or false when the bytes are not.
bool Decode(std::string_view s, std::vector<char32_t>& code_points) {
    for (std::size_t at = 0; at < s.size();) {
        char32_t code = 0;
        const std::size_t length = fuzz::DecodeUtf8At(s, at, code);
        if (length == 0)
            return false;
        code_points.push_back(code);
        at += length;
    }
    return true;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool Readable(std::string_view stored) {
    std::vector<char32_t> characters;
    if (!Decode(stored, characters))
        return false;
    for (const char32_t c : characters)
        if (IsControl(c))
            return false;
    return true;
}

Shown Expected(std::string_view stored) {
    std::vector<char32_t> characters;
    if (!Readable(stored) || !Decode(stored, characters))
        return Shown::Hidden;
    if (characters.empty() || characters[0] != U'1')
        return Shown::Normally;
    if (characters.size() > 1 && (characters[1] == U'D' || characters[1] == U'd'))
        return Shown::Disabled;
    return Shown::Hidden;
}

void Fail(const char* what, std::string_view stored) {
    std::fprintf(stderr, "%s (stored answer of %zu bytes)\n", what, stored.size());
    std::abort();
}

constexpr std::string_view kGroupProcess = "Mo:Higiene";
constexpr std::string_view kGroupKey = "MO:HIGIENE";
constexpr std::string_view kControl = "?Button7";

// The answer as the security service hands it on: the stored one when readable, else the
// strictest with a warning for the log that shows the stored bytes escaped.
std::string Read(std::string_view stored) {
    const store::SecurityAnswer answer =
        store::ReadSecurityAnswer(stored, common::Message::Verbatim("the fuzzed answer"));
    if (Readable(stored) ? answer.text != stored || answer.warning.has_value()
                         : answer.text != "1" || !answer.warning.has_value())
        Fail("the reader does not use exactly the readable answers", stored);
    if (answer.warning)
        for (const char c : answer.warning->English())
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("the warning holds a control byte", stored);
    return answer.text;
}

Shown GroupShown(zeglib::ScriptedPolicy& policy, std::string_view stored) {
    policy.AnswerControlSecurity(kGroupProcess, kGroupKey, Read(stored));
    kevo::TreeAppState state;
    state.loc.GroupCheck = "1";
    state.Entry.PROCESO = kGroupProcess;
    state.Entry.PROCEDIMIENTO = kGroupKey;
    kevo::AddGroup(state);
    if (state.QPRC.Count() == 0)
        return Shown::Hidden;
    return state.QPRC[1].PROCEDIMIENTO.empty() ? Shown::Disabled : Shown::Normally;
}

Shown ControlShown() {
    winrt::Window* window = winrt::CreateWindow(kevo::TreeWindowDefinition(), {});
    kevo::TreeAppState state;
    state.window = window;
    kevo::SecureControls(state, 0);
    const winrt::Window::Control* control = window->Find(kevo::kButton7);
    const Shown shown = control->hidden     ? Shown::Hidden
                        : control->disabled ? Shown::Disabled
                                            : Shown::Normally;
    winrt::DestroyWindow(window);
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string stored(reinterpret_cast<const char*>(data) + 1, size - 1);
    ZEG::APLICACION.Set("SALUDOC");
    ZEG::GRUPO.Set("ADM");
    auto policy = std::make_shared<zeglib::ScriptedPolicy>();
    zeglib::InstallPolicy(policy);

    Shown shown = Shown::Normally, expected = Expected(stored);
    switch (data[0] % 3) {
    case 0:
        shown = GroupShown(*policy, stored);
        break;
    case 1:
        policy->AnswerProcessControl(kevo::kProcedureName, "1");
        policy->AnswerControlSecurity(kevo::kProcedureName, kControl, Read(stored));
        shown = ControlShown();
        break;
    default:
        policy->AnswerProcessControl(kevo::kProcedureName, Read(stored));
        policy->AnswerControlSecurity(kevo::kProcedureName, kControl, "1");
        shown = ControlShown();
        // Under control, the control's own answer hides it; otherwise nothing restricts it.
        expected = expected == Shown::Normally ? Shown::Normally : Shown::Hidden;
        break;
    }
    zeglib::InstallPolicy(nullptr);
    if (shown != expected) {
        std::fprintf(stderr, "answer for %d shown as %d, the rule says %d\n", data[0] % 3,
                     static_cast<int>(shown), static_cast<int>(expected));
        Fail("the menu does not act on the answer as the rule says", stored);
    }
    return 0;
}
