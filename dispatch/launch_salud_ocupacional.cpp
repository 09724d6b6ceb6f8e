// The launch routine of the branch "Salud Ocupacional": clinical history, periodic exams, medical
// statistics, chemical substances, risk panorama and program audits.
#include "dispatch/launch_salud_ocupacional.h"

#include <array>

#include "dispatch/launch_table.h"
#include "platform/siblings.h"

namespace kevo {
namespace {

// The text tells this branch's starts from those of another that share a procedure. "Tinc:BrwENF"
// stands in this table and in the one for "Accidentes" with the same sibling procedure, but here
// it goes with "TO" in GLO:MODULO and there with "TACC".
constexpr std::array kAtEntry{GlobalWrite{HandOverGlobal::MODULO, "TO"}};
// Unlike the write above, this one hangs on single rows: only "Hoc:WinConApt" and "Hoc:WinReubic"
// name it, as the third argument of Starts. The other rows, "Hoc:RegHCO" among them, ask for no
// write of their own. It has to be declared ahead of kRows, whose initializer uses it.
constexpr std::array kEmptyE_D{GlobalWrite{HandOverGlobal::E_D, ""}};

// In the order of comparison; each key starts the procedure its sibling exports under that name.
constexpr std::array kRows{
    Starts("Xrsg:WinClaPNRplgr", siblings::XRSG_WINCLAPNRPLGR),
    Starts("trie:BrwLMT", siblings::TRIE_BRWLMT),
    Starts("trie:BrwULM", siblings::TRIE_BRWULM),
    Starts("trie:BrwIDR", siblings::TRIE_BRWIDR),
    Starts("trie:BrwTRG", siblings::TRIE_BRWTRG),
    Starts("trie:BrwRIG", siblings::TRIE_BRWRIG),
    Starts("trie:BrwTVR", siblings::TRIE_BRWTVR),
    Starts("Xrsg:BrwTVL", siblings::XRSG_BRWTVL),
    Starts("Xrsg:BrwPNR", siblings::XRSG_BRWPNR),
    Starts("Xrsg:BrwHOE", siblings::XRSG_BRWHOE),
    Starts("trie:Metodo", siblings::TRIE_METODO),
    Starts("Xrsg:WinClaHOEX", siblings::XRSG_WINCLAHOEX),
    Starts("Xrsg:WinClaRTV", siblings::XRSG_WINCLARTV),
    Starts("Xrsg:WinClaPNR", siblings::XRSG_WINCLAPNR),
    Starts("Xrsg:WinClaRPNEO", siblings::XRSG_WINCLARPNEO),
    Starts("Xrsg:WinClaPNRRTV", siblings::XRSG_WINCLAPNRRTV),
    Starts("texa:brwEVP", siblings::TEXA_BRWEVP),
    Starts("texa:SLcEMPd", siblings::TEXA_SLCEMPD),
    Starts("texa:BrwASU", siblings::TEXA_BRWASU),
    Starts("texa:BrwFAS", siblings::TEXA_BRWFAS),
    Starts("Texa:RptFas", siblings::TEXA_RPTFAS),
    Starts("Texa:RptAsu", siblings::TEXA_RPTASU),
    Starts("Texa:RptAsud", siblings::TEXA_RPTASUD),
    Starts("Texa:WinInfEVP", siblings::TEXA_WININFEVP),
    Starts("Texa:WinInfHis", siblings::TEXA_WININFHIS),
    Starts("Hoc:BrwEMPF", siblings::HOC_BRWEMPF),
    Starts("Hoc:WinCla", siblings::HOC_WINCLA),
    Starts("Qst:WinClaEMM", siblings::QST_WINCLAEMM),
    Starts("Qst:WinClaEEV", siblings::QST_WINCLAEEV),
    Starts("Qst:WinClaEDX", siblings::QST_WINCLAEDX),
    Starts("Qst:WinClaEMPF", siblings::QST_WINCLAEMPF),
    Starts("Qst:WinGRT", siblings::QST_WINGRT),
    Starts("Qst:WinClaEDXOFI", siblings::QST_WINCLAEDXOFI),
    Starts("Qst:WinEDX", siblings::QST_WINEDX),
    Starts("Hoc:WinConApt", siblings::HOC_WINCONAPT, kEmptyE_D),
    Starts("Hoc:WinReubic", siblings::HOC_WINREUBIC, kEmptyE_D),
    Starts("Hoc:RegHCO", siblings::HOC_REGHCO),
    Starts("Tinc:BrwENF", siblings::TINC_BRWENF),
    Starts("Examn:BrwASU", siblings::EXAMN_BRWASU),
    Starts("Histoc:SlcEMP", siblings::HISTOC_SLCEMP),
    Starts("Histoc:WndFEMPF", siblings::HISTOC_WNDFEMPF),
    Starts("trie:SlcLMT", siblings::TRIE_SLCLMT),
    Starts("trie:SlcIDR", siblings::TRIE_SLCIDR),
    Starts("Trie:SlcRPNg", siblings::TRIE_SLCRPNG),
    Starts("Quimau:BrwART", siblings::QUIMAU_BRWART),
    Starts("Quimau:BrwUNI", siblings::QUIMAU_BRWUNI),
    Starts("Quimau:BrwUEP", siblings::QUIMAU_BRWUEP),
    Starts("Quimau:BrwGSI", siblings::QUIMAU_BRWGSI),
    Starts("Quimau:BrwGSA", siblings::QUIMAU_BRWGSA),
    Starts("Grups:BrwGRA", siblings::GRUPS_BRWGRA),
    Starts("Quimau:SlcART", siblings::QUIMAU_SLCART),
    Starts("Quimau:WndFART", siblings::QUIMAU_WNDFART),
    Starts("Quimau:WndETQART", siblings::QUIMAU_WNDETQART),
    Starts("Quimau:BrwAUV", siblings::QUIMAU_BRWAUV),
    Starts("Quimau:BrwAUD", siblings::QUIMAU_BRWAUD),
    Starts("Quimau:WndRptAUD", siblings::QUIMAU_WNDRPTAUD),
    Starts("Quimau:SlcAUD", siblings::QUIMAU_SLCAUD),
    Starts("Quimau:SlcAUV", siblings::QUIMAU_SLCAUV),
    Starts("Quimau:WndRptAUV", siblings::QUIMAU_WNDRPTAUV),
};

} // namespace

// The route's text has a blank between its two words, unlike the "SaludOcupacional" that
// DispatchEntry puts in ZEG::SGAMODULO. An entry whose MODULO reads "salud ocupacional" comes
// here, since case is ignored; one written without the blank equals no route and goes to
// LaunchAdministracion.
void LaunchSaludOcupacional(TreeAppState& state) {
    // Rows with a common beginning can stand in any order, because KeyMatches compares lengths
    // before letters: "Xrsg:WinClaPNR" has 14 characters, "Xrsg:WinClaPNRRTV" 17 and
    // "Xrsg:WinClaPNRplgr" 18. Order matters only between keys that differ in nothing but case,
    // where the later row would never be reached; so a new key must differ from the present ones
    // in more than its capitals.
    RunLaunchTable(state, {kAtEntry, kRows});
}

} // namespace kevo
