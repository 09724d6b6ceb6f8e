/*
 * Handles the two security hot keys of the tree window. TakeHotKey receives the key with the
 * caller's current level and returns the level to go on with: the same one, or kLevelDone when the
 * user cancels or lacks permission. Alt+F12 works on the control queues held in the state, so
 * ZEGQUEUECTL should be filled before it is pressed.
 */
#include "window/hot_keys.h"

#include <algorithm>
#include <string>

#include "platform/security.h"
#include "platform/shared_data.h"
#include "state/tree_app_constants.h"
#include "window/tree_app_codes.h"

namespace kevo {
namespace {

// "|" starts a new line; the runtime's message boxes break lines at "\r\n".
constexpr std::string_view kSecurityQuestion =
    "Define Seguridad en KEVO| para el Procedimiento :| ? Kevo:TreeApp";
constexpr std::string_view kLineBreak = "\r\n";
constexpr int kSecurityQuestionStyle = 2;

// Replaces each bar and keeps the blanks after it, so the question's two bars give three lines,
// the last two starting with a blank.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '|')
            out += kLineBreak;
        else
            out += c;
    }
    return out;
}

// The procedure key as a file name: every ":" becomes "_".
std::string ProcedureFileName() {
    std::string name(kProcedureName);
    std::ranges::replace(name, ':', '_');
    return name;
}

void HandWindowToSecurity() {
    ZEGLIB::O_TRAERTF(ProcedureFileName(), ZEG::APLICACION.Get(), "KEVO", kProcedureName);
}

// PROCESO is set before the permission check, so it keeps the procedure's key even when the check
// refuses.
std::uint8_t DefineSecurity(TreeAppState& state, std::uint8_t kept) {
    const std::string caption =
        "KEVO VERSION " + std::string(text::TrimRight(ZEG::CNFOPCION.Get()));
    const winrt::Button answer =
        winrt::Message(WithLineBreaks(kSecurityQuestion), caption, winrt::Icon::Information,
                       winrt::kYes | winrt::kCancel, winrt::kCancel, kSecurityQuestionStyle);
    if (answer == winrt::kCancel)
        return kLevelDone;
    if (answer != winrt::kYes)
        return kept;
    ZEG::PROCESO.Set(kProcedureName);
    if (!ZEGLIB::O_VERIFI(ZEG::USUARIO.Get(), ZEG::APLICACION.Get(), "ZEG045"))
        return kLevelDone;
    ZEGLIB::ZEG045(state.ZEGQUEUECTL, state.ZEGQUEUECMP);
    return kept;
}

} // namespace

std::uint8_t TakeHotKey(TreeAppState& state, std::int32_t key, std::uint8_t kept) {
    switch (key) {
    case winrt::kKeyAltF11:
        HandWindowToSecurity();
        return kept;
    case winrt::kKeyAltF12:
        return DefineSecurity(state, kept);
    default:
        return kept;
    }
}

} // namespace kevo
