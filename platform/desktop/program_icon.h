#pragma once

#include <QIcon>

namespace lumivo {

// The program's icon, from the pixels built into the program (16 to 128 pixels), taken only
// when a window system first asks for a pixmap.
QIcon ProgramIcon();

}  // namespace lumivo
