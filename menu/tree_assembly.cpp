// The tree assembly: the two settings read at every opening, the administration flag and the
// top-level builders in display order.
#include "menu/tree_assembly.h"

#include <string>

#include "menu/access_check.h"
#include "menu/catalogue.h"
#include "menu/catalogue_branch.h"
#include "menu/entry_queue.h"
#include "platform/shared_data.h"
#include "platform/system_variables.h"

namespace kevo {

namespace {

constexpr std::size_t kCatalogueSize = 141;
constexpr std::string_view kAlphanumeric = "Alfanumerica";
constexpr std::string_view kDefaultWarehouse = "01";

// The supplies handling is a setting per user: its identifier ends with the user's name.
void ReadSuppliesHandling(TreeAppState& state) {
    std::string identifier = "ManejoDotacion";
    identifier += text::TrimRight(GLO::USUARIO.Get());
    state.loc.ManejoDotacion = VARSIS::LEERVSV(
        identifier, "Manejo de Dotacion por Usuario A-Ambos D-Dotacion P-Proteccion", kAlphanumeric,
        "A");
}

void ReadInventoryWarehouse() {
    GLO::BODEGA.Set(VARSIS::LEERVSV("Xdot:BodegaInv", "Bodega de Inventarios", kAlphanumeric,
                                    kDefaultWarehouse));
    if (text::TrimRight(GLO::BODEGA.Get()).empty())
        GLO::BODEGA.Set(kDefaultWarehouse);
}

// An "S" in the first flag of GLO:BOTON hides the administration link.
bool AdministrationOffered() {
    const char flag = GLO::BOTON.At(1);
    return flag != 'S' && flag != 's';
}

} // namespace

void BuildTree(TreeAppState& state) {
    const BuildScope build(state);
    state.QPRC.Reserve(kCatalogueSize);
    ReadSuppliesHandling(state);
    ReadInventoryWarehouse();
    if (AdministrationOffered())
        BuildAdministracion(state);
    BuildSaludOcupacional(state);
    BuildAyuda(state);
    BufferTheLastRow(state);
    FinishEntries(state);
}

} // namespace kevo
