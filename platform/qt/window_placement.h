#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class QWidget;

namespace lumivo {

// Window positions and sizes are kept within what the window system holds (X11 coordinates are
// 16-bit) before any arithmetic, so that placing a window can never overflow.
inline constexpr int kMaxWindowCoordinate = 32767;

// A position brought into -kMaxWindowCoordinate..kMaxWindowCoordinate.
int ClampedCoordinate(std::int64_t value);

// A size brought into 0..kMaxWindowCoordinate.
int ClampedSize(std::int64_t value);

// origin moved by (dx, dy), each coordinate clamped.
QPoint OffsetPoint(QPoint origin, int dx, int dy);

// The top-left corner that centres a frame of the given size over outer, clamped.
QPoint CentredOver(const QRect& outer, QSize frame);

// Whether the window system tells a window where it is. A Wayland client never learns its
// position: what Qt reports there is the position the program asked for, not where the
// compositor put the window.
bool WindowPositionsKnown();

// Where top-level windows go on the screens. Positions are those of a window's frame (what the
// window system draws around it), as QWidget::pos() gives them. Under a window manager the frame
// of a window is known only once the window has been shown; until then a window borrows the
// frame of another window of the program, which the same window manager frames alike.

// The window's frame margins once it has been framed, else those of `like`, else none.
QMargins FrameMarginsOf(const QWidget& window, const QWidget* like = nullptr);

// The window with its frame (its own or borrowed from `like`).
QSize OuterSize(const QWidget& window, const QWidget* like = nullptr);

// Moves a dialog's frame to topLeft, then as little as needed to have the whole dialog on the
// screen that holds most of parent (the frame is borrowed from parent while unknown).
void MoveOnScreen(QWidget& dialog, QPoint topLeft, const QWidget* parent);

// Centres a window's frame on the screen that holds most of `over` (the primary screen when
// over is null), borrowing over's frame while its own is unknown.
void CentreOnScreen(QWidget& window, const QWidget* over);

// The outermost window that `widget` belongs to: the main window for a dialog or its children.
const QWidget* OutermostWindow(const QWidget* widget);

// Runs action once, as soon as the window system has framed the window: once it is exposed and
// its frame is known (at once when both already are). Under X11 the frame may be reported after
// the first exposure; without a window manager it never is, and the action runs a second after
// the exposure. What depends on the frame's size waits for this.
void WhenFramed(QWidget& window, std::function<void()> action);

}  // namespace lumivo
