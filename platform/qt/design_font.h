#pragma once

#include <QFont>

namespace lumivo {

// The font the windows are designed in, "ＭＳ Ｐゴシック", or where that is not installed its
// stand-in "IPAPGothic", at a size in pixels.
QFont DesignFont(int pixelSize, bool bold = false);

}  // namespace lumivo
