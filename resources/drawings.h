// The module's four images as pictures: the hand pointer over the tree list and the icons of the
// expand, collapse and hide buttons.
#pragma once

#include "resources/picture.h"

namespace kevo {

// The hand's fingertip, the cursor's hot spot.
inline constexpr int kHandHotX = 13;
inline constexpr int kHandHotY = 3;

Picture HandCursor();   // "mano.cur", 32 x 32
Picture ExpandIcon();   // "expandir.ico", 20 x 20
Picture CollapseIcon(); // "contraer.ico", 20 x 20
Picture HideIcon();     // "subir1.ico", 20 x 17

// The program's icon in the desktop's menus: the expand icon drawn at size x size pixels.
Picture MenuIcon(int size);

} // namespace kevo
