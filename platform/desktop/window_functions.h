#pragma once

#include <array>
#include <cstdint>

class QWidget;

namespace lumivo {

// What a top-level window lets the window manager offer, in the form X11 window managers read it
// (_MOTIF_WM_HINTS: flags, functions, decorations, input mode, status).
using MotifHints = std::array<std::uint32_t, 5>;

// The hints that the window's flags and size limits call for: moving always; resizing and its
// handles when a size is free; minimising, maximising and closing only with their buttons'
// flags, maximising only when neither width nor height is fixed; the title bar and the system
// menu with their flags.
MotifHints MotifHintsFor(const QWidget& window);

// From now on, each time the window shows on X11, it tells the window manager those hints in
// place of Qt's own (which offer every function whatever the flags). Nothing on other platforms.
void OfferOnlyWhatTheFlagsSay(QWidget& window);

}  // namespace lumivo
