// The top-level branches of the menu: the administration module, the occupational-health root
// and the help system.
#include "menu/catalogue.h"

#include "menu/catalogue_branch.h"

namespace kevo {

namespace {

constexpr CatalogueRow kAdministracionRows[] = {
    {1, "Administracion", "ADMON", "", "Administracion", AddKind::Entry},
    {2, "Modulo de Administracion", "ADMON", "", "Administracion", AddKind::Entry},
};
constexpr auto kAdministracion = CompileTable<kAdministracionRows>();

constexpr CatalogueRow kSaludOcupacionalRows[] = {
    {-1, "Salud Ocupacional", "Salud Ocupacional", "MO", "Salud Ocupacional", AddKind::Entry},
};
constexpr auto kSaludOcupacional = CompileTable<kSaludOcupacionalRows>();
// The two branches hang under the root even when the root row itself is refused.
constexpr Builder kSaludOcupacionalBranches[] = {BuildMedicina, BuildHigiene};

constexpr CatalogueRow kAyudaRows[] = {
    {-1, "Ayuda", "AyudasdelSistema", "MO", "Ayuda", AddKind::Entry},
    {2, "Registro", "Sopor:BrwTHY", "MO", "Ayuda", AddKind::Entry},
    {2, "Buscar Ayuda sobre...", "Sopor:TreeAyuda", "MO", "Ayuda", AddKind::Entry},
    {2, "Generar Ayuda sobre...", "Sopor:GenAyuda", "MO", "Ayuda", AddKind::Entry},
};
constexpr auto kAyuda = CompileTable<kAyudaRows>();

} // namespace

void BuildAdministracion(TreeAppState& state) {
    BuildBranch(state, {.rows = kAdministracion, .access_key = "ADMON"});
}

void BuildSaludOcupacional(TreeAppState& state) {
    BuildBranch(state, {.rows = kSaludOcupacional, .sub_builders = kSaludOcupacionalBranches});
}

void BuildAyuda(TreeAppState& state) {
    BuildBranch(state, {.rows = kAyuda});
}

} // namespace kevo
