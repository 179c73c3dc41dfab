#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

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

}  // namespace lumivo
