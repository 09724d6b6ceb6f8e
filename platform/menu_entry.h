// The menu entry record (QPRC) at its fields' full widths: the entry buffer, and what goes into
// and comes out of the menu queue (platform/menu_entry_queue.h).
#pragma once

#include <cstdint>

#include "platform/fixed_text.h"

struct QPRCRecord {
    text::FixedText<100> TEXTO;
    std::int32_t NORMALFG = 0;
    std::int32_t NORMALBG = 0;
    std::int32_t SELECTEDFG = 0;
    std::int32_t SELECTEDBG = 0;
    std::int32_t ICONO = 0;
    std::int32_t LEVEL = 0; // depth; negative when the node is collapsed
    std::uint8_t BOTON = 0;
    text::FixedText<3> ORDEN;
    text::FixedText<255> PROCEDIMIENTO; // always upper-cased
    text::FixedText<30> PROCESO;
    text::FixedText<30> MODULO;
};
