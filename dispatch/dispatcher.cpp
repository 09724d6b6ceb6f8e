// The dispatcher: prepares the launch, routes the accepted row by its branch and, after a start,
// may hide the tree window and tell the host's thread.
#include "dispatch/dispatcher.h"

#include <array>
#include <string_view>

#include "dispatch/launch_accidentes.h"
#include "dispatch/launch_incapacidades.h"
#include "dispatch/launch_salud_ocupacional.h"
#include "dispatch/other_launches.h"
#include "platform/host.h"
#include "platform/shared_data.h"
#include "platform/window_runtime.h"

namespace kevo {
namespace {

using LaunchRoutine = void (*)(TreeAppState&);

struct Route {
    std::string_view branch;
    LaunchRoutine routine;
};

// In the order of comparison; any other branch, blank included, goes to LaunchAdministracion.
constexpr std::array kRoutes{
    Route{"Accidentes", LaunchAccidentes},
    Route{"Incapacidades", LaunchIncapacidades},
    Route{"Mantenimiento", LaunchMantenimiento},
    Route{"Cronogramas", LaunchCronogramas},
    Route{"Salud Ocupacional", LaunchSaludOcupacional},
    Route{"Dotacion", LaunchDotacion},
    Route{"Proteccion", LaunchProteccion},
    Route{"Ausentismo", LaunchAusentismo},
    Route{"Normas", LaunchNormas},
    Route{"AYUDA", LaunchAyuda},
};

// On the ORACLE driver every dispatch sets the session's language to American; the outcome of
// the open, the statement and the close is not looked at.
void SetOracleSessionLanguage() {
    if (!text::EqualIgnoringCase(ACCESS_VSY().DriverName(), "ORACLE"))
        return;
    RELATE_VSY().Open();
    ACCESS_VSY().SendDriverCommand("ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'");
    RELATE_VSY().Close();
}

LaunchRoutine RoutineOfBranch(const TreeAppState& state) {
    for (const Route& route : kRoutes)
        if (text::EqualIgnoringCase(state.Entry.MODULO.View(), route.branch))
            return route.routine;
    return LaunchAdministracion;
}

void HideAfterStart(TreeAppState& state) {
    if (state.loc.Thread == 0 || state.loc.HideTree != "1")
        return;
    if (state.window != nullptr)
        winrt::HideWindow(*state.window);
    winrt::Notify(winrt::kHostThread, host::kMenuHidden, state.loc.Thread);
}

} // namespace

void DispatchEntry(TreeAppState& state) {
    state.loc.Thread = 0;
    ZEG::SGAMODULO.Set("SaludOcupacional");
    SetOracleSessionLanguage();
    RoutineOfBranch(state)(state);
    HideAfterStart(state);
}

} // namespace kevo
