// The hygiene and industrial safety branch: risk panorama, the links to the maintenance,
// supplies, protective-equipment, absenteeism and disabilities menus, program audits and norms.
#include "menu/catalogue.h"

#include "menu/catalogue_branch.h"

namespace kevo {

namespace {

constexpr CatalogueRow kHigieneRows[] = {
    {2, "Higiene y Seguridad Industrial", "Mo:Higiene", "Mo:Higiene", "Salud Ocupacional",
     AddKind::Group},
};
constexpr auto kHigiene = CompileTable<kHigieneRows>();
constexpr Builder kHigieneBranches[] = {BuildPanorama,      BuildMantenimiento, BuildDotacion,
                                        BuildProteccion,    BuildAusentismo,    BuildAccidentes,
                                        BuildIncapacidades, BuildAuditorias,    BuildNormas};

constexpr CatalogueRow kPanoramaRows[] = {
    {3, "Panorama de Riesgos", "Mo:Panorama", "Mo:Panorama", "Salud Ocupacional", AddKind::Group},
    {4, "Transacciones", "RiesgosPanoramaGeneraldeFactoresdeRiesgo", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Registro del Panorama", "Xrsg:BrwPNR", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Historia del Empleado", "Xrsg:BrwHOE", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Método de Valoración", "trie:Metodo", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Consultas", "RiesgosConsultas", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Panorama de Riesgos por Límites", "trie:SlcLMT", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Panorama de Riesgos por Indicadores", "trie:SlcIDR", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Panorama de Riesgos", "Trie:SlcRPNg", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Informes", "RiesgosInformes", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Expuestos a Factores de Riesgo", "Xrsg:WinClaRPNEO", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Empleados Expuestos", "Xrsg:WinClaHOEX", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Panorama de Riesgos", "Xrsg:WinClaPNR", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Factores de Riesgos por Valoración", "Xrsg:WinClaRTV", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Tolerabilidad de Panoramas de Riesgo", "Xrsg:WinClaPNRRTV", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Matriz de Peligros", "Xrsg:WinClaPNRplgr", "MO", "Salud Ocupacional", AddKind::Entry},
    {4, "Registro", "Configuracion de Panoramas", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Factores Basicos", "trie:BrwLMT", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Unidades de Factores Basicos", "trie:BrwULM", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Indicadores  (Fuentes,Control..)", "trie:BrwIDR", "MO", "Salud Ocupacional",
     AddKind::Entry},
    {5, "Tipos de Riesgos", "trie:BrwTRG", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Factores de Riesgo", "trie:BrwRIG", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Tipos de Valoración", "Xrsg:BrwTVL", "MO", "Salud Ocupacional", AddKind::Entry},
    {5, "Tabla de Valoración", "trie:BrwTVR", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kPanorama = CompileTable<kPanoramaRows>();

constexpr CatalogueRow kMantenimientoRows[] = {
    {3, "Mantenimiento de Equipos", "Mantom:TreeAPP", "Mantom:TreeAPP", "Mantenimiento",
     AddKind::Entry},
};
constexpr auto kMantenimiento = CompileTable<kMantenimientoRows>();

constexpr CatalogueRow kDotacionRows[] = {
    {3, "Dotación de Empleados", "Xdotm:TreeApp", "Xdotm:TreeApp", "Dotacion", AddKind::Entry},
};
constexpr auto kDotacion = CompileTable<kDotacionRows>();

// The same supplies menu as above; the branch tells the two apart when launched.
constexpr CatalogueRow kProteccionRows[] = {
    {3, "Elementos de Protección Personal", "Xdotm:TreeApp", "Xdotm:TreeApp", "Proteccion",
     AddKind::Entry},
};
constexpr auto kProteccion = CompileTable<kProteccionRows>();

constexpr CatalogueRow kAusentismoRows[] = {
    {3, "Ausentismo", "Xausm:TreeApp", "Xausm:TreeApp", "Ausentismo", AddKind::Entry},
};
constexpr auto kAusentismo = CompileTable<kAusentismoRows>();

constexpr CatalogueRow kIncapacidadesRows[] = {
    {3, "Incapacidades", "Xincm:TreeApp", "Xincm:TreeApp", "Incapacidades", AddKind::Entry},
};
constexpr auto kIncapacidades = CompileTable<kIncapacidadesRows>();

constexpr CatalogueRow kAuditoriasRows[] = {
    {3, "Audiorias de Programas", "Mo:Audiorias", "Mo:Audiorias", "Salud Ocupacional",
     AddKind::Group},
    {4, "Transacciones", "Transacciones", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Diagnostico", "Quimau:BrwAUD", "AU", "Salud Ocupacional", AddKind::Entry},
    {4, "Consultas", "Consulta", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Diagnostico", "Quimau:SlcAUD", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Variables  y Funciones", "Quimau:SlcAUV", "AU", "Salud Ocupacional", AddKind::Entry},
    {4, "Informes", "Informes", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Informe de Diagnostico", "Quimau:WndRptAUD", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Informe de Variables/Funciones", "Quimau:WndRptAUV", "AU", "Salud Ocupacional",
     AddKind::Entry},
    {4, "Registro", "Registro", "AU", "Salud Ocupacional", AddKind::Entry},
    {5, "Variables Funciones", "Quimau:BrwAUV", "AU", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kAuditorias = CompileTable<kAuditoriasRows>();

// A group row without children that launches the norms procedure itself.
constexpr CatalogueRow kNormasRows[] = {
    {3, "Normas Tecnicas y Reglamentos", "Doctec:BRWDCM", "Doctec:BRWDCM", "Normas",
     AddKind::Group},
};
constexpr auto kNormas = CompileTable<kNormasRows>();

} // namespace

void BuildHigiene(TreeAppState& state) {
    BuildBranch(state,
                {.kind = BranchKind::Group, .rows = kHigiene, .sub_builders = kHigieneBranches});
}

void BuildPanorama(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kPanorama});
}

void BuildMantenimiento(TreeAppState& state) {
    BuildBranch(state, {.rows = kMantenimiento});
}

// Users who handle protective equipment only do not see the supplies menu, and the reverse.
void BuildDotacion(TreeAppState& state) {
    BuildBranch(state, {.rows = kDotacion, .left_out_for_supplies = "P"});
}

void BuildProteccion(TreeAppState& state) {
    BuildBranch(state, {.rows = kProteccion, .left_out_for_supplies = "D"});
}

void BuildAusentismo(TreeAppState& state) {
    BuildBranch(state, {.rows = kAusentismo});
}

void BuildIncapacidades(TreeAppState& state) {
    BuildBranch(state, {.rows = kIncapacidades});
}

void BuildAuditorias(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kAuditorias});
}

void BuildNormas(TreeAppState& state) {
    BuildBranch(state, {.kind = BranchKind::Group, .rows = kNormas});
}

} // namespace kevo
