// The accidents group: registration and its complements, queries, reports and statistics, and
// the reference tables. Every row routes to the accidents procedures by its branch.
#include "menu/catalogue.h"

#include "menu/catalogue_branch.h"

namespace kevo {

namespace {

constexpr CatalogueRow kAccidentesRows[] = {
    {3, "Accidentes", "Mo:Accidentes", "Mo:Accidentes", "Accidentes", AddKind::Group},
    {4, "Transacciones", "Transacciones", "MO", "Accidentes", AddKind::Entry},
    {5, "Registro de Accidentes", "tacc:BrwINA", "MO", "Accidentes", AddKind::Entry},
    {5, "Perdidas Personales - Formato FURAC", "Xacc:BrwINA", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidente por Empleado", "Cnd:BrwSTP", "MO", "Accidentes", AddKind::Entry},
    {5, "Examenes de Conducción", "Cnd:BrwEXC", "MO", "Accidentes", AddKind::Entry},
    {5, "Autorizaciones de Conducción", "Cnd:BrwEXCA", "MO", "Accidentes", AddKind::Entry},
    {5, "Enfermedades Profesionales", "Tacc:BrwINERp", "MO", "Accidentes", AddKind::Entry},
    {4, "Consultas", "Consultas", "MO", "Accidentes", AddKind::Entry},
    {5, "Causas Básicas", "tacc:SlcCBS", "MO", "Accidentes", AddKind::Entry},
    {5, "Causas Inmediatas", "tacc:SlcCIM", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidentes por Empleado", "Cnd:SlcSTP", "MO", "Accidentes", AddKind::Entry},
    {5, "Equipos", "Xeqp:SlcEQP", "MO", "Accidentes", AddKind::Entry},
    {5, "Incidentes/Accidentes", "tacc:SlcINA", "MO", "Accidentes", AddKind::Entry},
    {5, "Perdidas en Accidentes", "Tacc:SlcATP", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidente Causas Inmediatas", "tacc:SlcACS", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidentes por Causas Básicas", "tacc:SlcACF", "MO", "Accidentes", AddKind::Entry},
    {4, "Informes", "AccidentesInformes", "MO", "Accidentes", AddKind::Entry},
    {5, "Enfermedades Profesionales", "Tacc:WinClaINERp", "MO", "Accidentes", AddKind::Entry},
    {5, "Grupos Etáreos - Enf. Prof", "Cnd:WinINERpGRT", "MO", "Accidentes", AddKind::Entry},
    {5, "Estadísticas Accidentes", "Cnd:WinClaINEX", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidentes por Empleado", "Cnd:WinSlcSTP", "MO", "Accidentes", AddKind::Entry},
    {5, "Autorizaciones de Conduccion", "Cnd:WinClaEXCA", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidentes de Tránsito", "Cnd:WinClaINAt", "MO", "Accidentes", AddKind::Entry},
    {5, "Incentivo", "Cnd:BrwEMPa", "MO", "Accidentes", AddKind::Entry},
    {5, "Accidentes", "Tacc:WinClaL", "MO", "Accidentes", AddKind::Entry},
    {5, "Tablas de Accidentes", "Tacc:WinTbl", "MO", "Accidentes", AddKind::Entry},
    {4, "Registro", "ConfiguracionAccidentes", "MO", "Accidentes", AddKind::Entry},
    {5, "Causas Básicas", "tacc:BrwCBS", "MO", "Accidentes", AddKind::Entry},
    {5, "Causas Inmediatas", "tacc:BrwCIM", "MO", "Accidentes", AddKind::Entry},
    {5, "Horas Hombre Trabajadas", "Cnd:BrwHHE", "MO", "Accidentes", AddKind::Entry},
    {5, "Tipos de Pérdida", "tacc:BrwTPP", "MO", "Accidentes", AddKind::Entry},
    {5, "Empleados", "Tacc:BrwEMP", "MO", "Accidentes", AddKind::Entry},
    {5, "Equipos", "Xeqp:BrwEQP", "MO", "Accidentes", AddKind::Entry},
    {5, "Procesos", "Tacc:BrwPRC", "MO", "Accidentes", AddKind::Entry},
    {5, "Otros Daños", "tacc:BrwOTR", "MO", "Accidentes", AddKind::Entry},
    {5, "Partes Lesionadas", "tacc:BrwSPL", "MO", "Accidentes", AddKind::Entry},
    {5, "Lesiones / Enfermedades", "Tinc:BrwENF", "MO", "Accidentes", AddKind::Entry},
    {5, "Clases de Accidentes", "Tacc:BrwACLA", "MO", "Accidentes", AddKind::Entry},
    {5, "Potencialidad", "Tacc:BrwAPOT", "MO", "Accidentes", AddKind::Entry},
    {5, "Probabilidad", "Tacc:BrwAPRB", "MO", "Accidentes", AddKind::Entry},
    {5, "Otros Registros", "Tacc:RegTACC", "MO", "Accidentes", AddKind::Entry},
};
constexpr auto kAccidentes = CompileTable<kAccidentesRows>();

} // namespace

void BuildAccidentes(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kAccidentes});
}

} // namespace kevo
