// The launch routine of the branch "Accidentes": accident registration and its complements, the
// accident queries, reports and statistics, and the accident reference tables.
#include "dispatch/launch_accidentes.h"

#include <array>

#include "dispatch/launch_table.h"
#include "platform/siblings.h"

namespace kevo {
namespace {

// This write belongs to the whole table, not to one row, so every key of this branch shares it. It
// concerns GLO:MODULO, which differs per routine, while DispatchEntry puts the same text in
// ZEG::SGAMODULO for every branch.
constexpr std::array kAtEntry{GlobalWrite{HandOverGlobal::MODULO, "TACC"}};

// In the order of comparison; each key starts the procedure its sibling exports under that name.
constexpr std::array kRows{
    Starts("tacc:BrwINA", siblings::TACC_BRWINA),
    Starts("Cnd:BrwSTP", siblings::CND_BRWSTP),
    Starts("Cnd:BrwEXC", siblings::CND_BRWEXC),
    Starts("Cnd:BrwEXCA", siblings::CND_BRWEXCA),
    Starts("Tacc:BrwINERp", siblings::TACC_BRWINERP),
    Starts("tacc:BrwCBS", siblings::TACC_BRWCBS),
    Starts("tacc:BrwCIM", siblings::TACC_BRWCIM),
    Starts("tacc:BrwTPP", siblings::TACC_BRWTPP),
    Starts("Cnd:BrwHHE", siblings::CND_BRWHHE),
    Starts("Tinc:BrwENF", siblings::TINC_BRWENF),
    Starts("Tacc:BrwACLA", siblings::TACC_BRWACLA),
    Starts("Tacc:BrwAPOT", siblings::TACC_BRWAPOT),
    Starts("Tacc:BrwAPRB", siblings::TACC_BRWAPRB),
    Starts("Tacc:RegTACC", siblings::TACC_REGTACC),
    Starts("Tacc:BrwEMP", siblings::TACC_BRWEMP),
    Starts("Xeqp:BrwEQP", siblings::XEQP_BRWEQP),
    Starts("Tacc:BrwPRC", siblings::TACC_BRWPRC),
    Starts("tacc:BrwOTR", siblings::TACC_BRWOTR),
    Starts("tacc:BrwSPL", siblings::TACC_BRWSPL),
    Starts("tacc:SlcCBS", siblings::TACC_SLCCBS),
    Starts("tacc:SlcCIM", siblings::TACC_SLCCIM),
    Starts("Xeqp:SlcEQP", siblings::XEQP_SLCEQP),
    Starts("tacc:SlcINA", siblings::TACC_SLCINA),
    Starts("Tacc:SlcATP", siblings::TACC_SLCATP),
    Starts("tacc:SlcACS", siblings::TACC_SLCACS),
    Starts("tacc:SlcACF", siblings::TACC_SLCACF),
    Starts("Tacc:WinClaL", siblings::TACC_WINCLAL),
    Starts("Cnd:WinClaINEX", siblings::CND_WINCLAINEX),
    Starts("Cnd:WinClaEXCA", siblings::CND_WINCLAEXCA),
    Starts("Cnd:WinClaINAt", siblings::CND_WINCLAINAT),
    Starts("Tacc:WinClaINERp", siblings::TACC_WINCLAINERP),
    Starts("Cnd:WinINERpGRT", siblings::CND_WININERPGRT),
    Starts("Cnd:BrwEMPa", siblings::CND_BRWEMPA),
    Starts("Tacc:WinTbl", siblings::TACC_WINTBL),
    Starts("Cnd:WinSlcSTP", siblings::CND_WINSLCSTP),
    Starts("Cnd:SlcSTP", siblings::CND_SLCSTP),
    Starts("Xacc:BrwINA", siblings::XACC_BRWINA),
};

} // namespace

// Reached through the dispatcher's kRoutes when the entry's MODULO equals "Accidentes", case
// ignored. DispatchEntry zeroes state.loc.Thread beforehand and HideAfterStart reads it
// afterwards, so a zero left there means the tree window stays visible.
void LaunchAccidentes(TreeAppState& state) {
    // The writes at entry come first in the braces, the rows second. Keys are compared whole by
    // KeyMatches, so one that begins another does not shadow it: "Cnd:BrwEXC" has 10 characters
    // and "Cnd:BrwEXCA" 11, and the length test already tells them apart, whichever row stands
    // first.
    RunLaunchTable(state, {kAtEntry, kRows});
}

} // namespace kevo
