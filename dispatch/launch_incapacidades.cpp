// The launch routine of the branch "Incapacidades": the link to the disabilities module.
#include "dispatch/launch_incapacidades.h"

#include <array>
#include <string>

#include "dispatch/launch_table.h"
#include "platform/shared_data.h"

namespace kevo {
namespace {

constexpr std::array kBefore{GlobalWrite{HandOverGlobal::BOTON, "S", 8}};
constexpr std::array kRows{Runs("Xincm:TreeApp", "XINC.exe", kBefore)};

// Reads the first record of a table into its buffer; a table that cannot be opened or read
// leaves the buffer cleared.
void ReadFirstRecord(FileManager& table) {
    table.ClearBuffer();
    table.SetToStart();
    table.Next();
}

// With TAO's flag on, a GLO:MODULOINC of "Salud" is blanked; any other value stays.
void TakeModuleFlag() {
    RELATE_TAO().Open();
    FileManager& tao = ACCESS_TAO();
    ReadFirstRecord(tao);
    if (text::EqualIgnoringCase(tao.Field("MARCA"), "S") &&
        text::EqualIgnoringCase(GLO::MODULOINC.Get(), "Salud"))
        GLO::MODULOINC.Set("");
    RELATE_TAO().Close();
}

void TakeSendingSetting() {
    RELATE_VSY().Open();
    FileManager& vsy = ACCESS_VSY();
    ReadFirstRecord(vsy);
    const std::string sending = vsy.Field("ENVIOINCAP");
    if (text::TrimRight(sending).empty())
        winrt::Message("Envio de Incapacidades no definido", "", winrt::Icon::Question, winrt::kOk,
                       0);
    GLO::ENVIO.Set(text::TrimRight(sending));
    RELATE_VSY().Close();
}

} // namespace

void LaunchIncapacidades(TreeAppState& state) {
    TakeModuleFlag();
    TakeSendingSetting();
    LaunchFirstMatch(state, kRows);
}

} // namespace kevo
