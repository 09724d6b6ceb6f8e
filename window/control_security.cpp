#include "window/control_security.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/shared_data.h"
#include "state/tree_app_constants.h"
#include "window/window_definition.h"

namespace kevo {
namespace {

struct SecuredControl {
    std::string_view name; // as the security service and its definition know it
    int number;
};

constexpr std::array<SecuredControl, 5> kSecuredControls = {{
    {"?Button1", kButton1},
    {"?loc:find", kLocFind},
    {"?Button7", kButton7},
    {"?Button4", kButton4},
    {"?Button8", kButton8},
}};

// Under request 2 the answer "2" also restricts.
constexpr std::uint8_t kRequestRestrictedBy2 = 2;

// Keeps the answer's two characters in loc.SccAnswer and disables or hides the control by them.
void ApplyControlAnswer(TreeAppState& state, int control, std::string_view answer,
                        std::uint8_t request) {
    SccAnswerFields& scc = state.loc.SccAnswer;
    scc.SCCNOEJEC = answer;
    scc.SCCVER = answer.substr(std::min<std::size_t>(1, answer.size()));
    // How a restricted control shows is read from the answer's second character itself: one of
    // several bytes does not fit the one-byte SCCVER and leaves it blank, yet it is not a blank.
    const std::string_view shown_as = answer.substr(std::min<std::size_t>(1, answer.size()), 1);
    const bool shown_disabled = shown_as == "D" || shown_as == "d";
    const bool shown_as_blank = shown_as.empty() || shown_as == " ";
    if (scc.SCCNOEJEC == "1") {
        if (shown_disabled)
            winrt::DisableControl(*state.window, control);
        else
            winrt::HideControl(*state.window, control);
    } else if (scc.SCCNOEJEC == "2" && request == kRequestRestrictedBy2 && !shown_as_blank) {
        winrt::DisableControl(*state.window, control);
    }
}

} // namespace

void SecureControls(TreeAppState& state, std::uint8_t request) {
    state.ZEGQUEUECTL.Free();
    const std::string application = ZEG::APLICACION.Get();
    state.loc.GroupCheck = ZEGLIB::LEERSPR(application, kProcedureName); // its first character
    const std::string group = ZEG::GRUPO.Get();
    for (const SecuredControl& control : kSecuredControls) {
        ZEGLIB::ControlNameRecord record;
        record.NOMBRECONTROL = control.name;
        state.ZEGQUEUECTL.Add(record);
        if (state.loc.GroupCheck == "1") {
            const std::string answer =
                ZEGLIB::LEERSCC(application, kProcedureName, control.name, group);
            ApplyControlAnswer(state, control.number, answer, request);
        }
    }
}

} // namespace kevo
