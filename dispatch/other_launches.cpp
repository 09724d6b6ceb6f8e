// The launch routines of the links to other modules' menus, the technical norms, the help and
// the administration module. Most run the other module's executable; the schedules menu, the
// norms and two help procedures start on a thread of their own.
#include "dispatch/other_launches.h"

#include <array>

#include "dispatch/launch_table.h"
#include "platform/siblings.h"

namespace kevo {
namespace {

using enum HandOverGlobal;

constexpr std::array kMantenimientoEntry{GlobalWrite{MODULO, "MTO"}, GlobalWrite{BOTON, "S", 59}};
constexpr std::array kMantenimientoRows{Runs("Mantom:TreeAPP", "MANTO.exe")};

constexpr std::array kCronogramasEntry{GlobalWrite{MODULO, "CR"}, GlobalWrite{BOTON, "S", 91}};
constexpr std::array kCronogramasRows{Starts("Xcrnm:TreeAPP", siblings::XCRNM_TREEAPP)};

// Supplies and protective equipment share the executable and the key; position 240 tells them
// apart.
constexpr std::array kDotacionEntry{GlobalWrite{BOTON, "S", 15}, GlobalWrite{BOTON, "D", 240}};
constexpr std::array kProteccionEntry{GlobalWrite{BOTON, "S", 15}, GlobalWrite{BOTON, "P", 240}};
constexpr std::array kSuppliesRows{Runs("Xdotm:TreeApp", "XDOT.exe")};

constexpr std::array kAusentismoBefore{GlobalWrite{BOTON, "S", 18}};
constexpr std::array kAusentismoRows{Runs("Xausm:TreeApp", "XAUS.exe", kAusentismoBefore)};

constexpr std::array kNormasBefore{GlobalWrite{DCMTPDOCTO, "Norma"}};
constexpr std::array kNormasRows{Starts("Doctec:BRWDCM", siblings::DOCTEC_BRWDCM, kNormasBefore)};

constexpr std::array kAyudaRows{
    StartsWithCaller("Sopor:BrwTHY", siblings::SOPOR_BRWTHY),
    StartsWithCaller("Sopor:TreeAyuda", siblings::SOPOR_TREEAYUDA),
    CallsHelpGenerator("Sopor:GenAyuda"),
};

constexpr std::array kAdministracionRows{Runs("AdMON", "AdMON.exe")};

} // namespace

void LaunchMantenimiento(TreeAppState& state) {
    RunLaunchTable(state, {kMantenimientoEntry, kMantenimientoRows});
}

void LaunchCronogramas(TreeAppState& state) {
    RunLaunchTable(state, {kCronogramasEntry, kCronogramasRows});
}

void LaunchDotacion(TreeAppState& state) {
    RunLaunchTable(state, {kDotacionEntry, kSuppliesRows});
}

void LaunchProteccion(TreeAppState& state) {
    RunLaunchTable(state, {kProteccionEntry, kSuppliesRows});
}

void LaunchAusentismo(TreeAppState& state) {
    RunLaunchTable(state, {{}, kAusentismoRows});
}

void LaunchNormas(TreeAppState& state) {
    RunLaunchTable(state, {{}, kNormasRows});
}

void LaunchAyuda(TreeAppState& state) {
    RunLaunchTable(state, {{}, kAyudaRows});
}

void LaunchAdministracion(TreeAppState& state) {
    RunLaunchTable(state, {{}, kAdministracionRows});
}

} // namespace kevo
