// The shared globals: one copy per process, and the per-thread request and response bytes.
#include "platform/shared_data.h"

namespace GLO {
// Holds the storage behind the shared globals. Those in GLO and ZEG exist once per process, so a
// write on one thread is meant for readers on others. Names found in both namespaces, such as
// USUARIO, are separate objects.
SharedText<40, TextForm::ZeroTerminated> USUARIO;
SharedText<40, TextForm::ZeroTerminated> PASSWORD;
SharedText<20, TextForm::ZeroTerminated> GRUPO;
SharedText<20, TextForm::ZeroTerminated> COMPANIA;
// Launch tables write single positions here up to 240, so the size must not drop below that.
SharedText<240> BOTON;
SharedText<2, TextForm::ZeroTerminated> BODEGA;
SharedText<8, TextForm::ZeroTerminated> MODULO;
SharedText<20, TextForm::ZeroTerminated> E_D;
SharedText<20, TextForm::ZeroTerminated> DCMTPDOCTO;
SharedText<2, TextForm::ZeroTerminated> ENVIO;
SharedText<20> MODULOINC;
bdcom::SharedRecord<512> GLO_QVARIA;
} // namespace GLO

namespace ZEG {
SharedText<40, TextForm::ZeroTerminated> USUARIO;
SharedText<12> APLICACION;
SharedText<4> GRUPO;
SharedText<25> PROCESO;
bdcom::SharedByte A_ADI, A_MOD, A_BOR, A_VERONLY;
SharedText<8, TextForm::ZeroTerminated> OCULTAARBOL;
SharedText<1> PASO;
SharedText<60> CNFOPCION;
SharedText<20, TextForm::ZeroTerminated> SGAMODULO;
} // namespace ZEG

// A new thread starts with zeros here and does not inherit its starter's values.
thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::int32_t VCRRequest = 0;
