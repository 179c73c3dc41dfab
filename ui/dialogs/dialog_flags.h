#pragma once

#include <Qt>

namespace lumivo {

// The frame of a modal dialog of fixed size: a title bar without the system menu's buttons, so
// that the window manager offers neither to minimise nor to maximise it.
inline Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace lumivo
