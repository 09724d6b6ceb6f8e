// The tree assembly: the two settings read at every opening, the administration flag and the
// top-level builders in display order.
#include "menu/tree_assembly.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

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

// The supplies handling is a setting per user: its identifier ends with the user's name. It is
// put together where it lies, being longer than a string keeps without allocating.
void ReadSuppliesHandling(TreeAppState& state) {
    constexpr std::string_view kPrefix = "ManejoDotacion";
    std::array<char, kPrefix.size() + decltype(GLO::USUARIO)::kWidth> identifier;
    const std::string user = GLO::USUARIO.Get();
    const std::string_view name = text::TrimRight(user);
    std::copy(kPrefix.begin(), kPrefix.end(), identifier.begin());
    std::copy(name.begin(), name.end(), identifier.begin() + kPrefix.size());
    state.loc.ManejoDotacion = VARSIS::LEERVSV(
        {identifier.data(), kPrefix.size() + name.size()},
        "Manejo de Dotacion por Usuario A-Ambos D-Dotacion P-Proteccion", kAlphanumeric, "A");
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
