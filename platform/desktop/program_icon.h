#pragma once

#include <QIcon>

namespace lumivo {

// The program's icon, from the PNG images built into the program (16 to 256 pixels). Each image
// is read only when a window system asks for that size.
QIcon ProgramIcon();

}  // namespace lumivo
