// The menu entry record (QPRC): what the tree window's list draws and what the help generator of
// the help module receives with the whole queue.
#pragma once

#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/queue.h"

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

using QPRCQueue = platform::Queue<QPRCRecord>;
