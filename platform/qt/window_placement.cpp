#include "platform/qt/window_placement.h"

#include <algorithm>

namespace lumivo {

int ClampedCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, -kMaxWindowCoordinate, kMaxWindowCoordinate));
}

int ClampedSize(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxWindowCoordinate));
}

QPoint OffsetPoint(QPoint origin, int dx, int dy) {
    return {ClampedCoordinate(std::int64_t{origin.x()} + dx),
            ClampedCoordinate(std::int64_t{origin.y()} + dy)};
}

QPoint CentredOver(const QRect& outer, QSize frame) {
    // Signed division truncating toward zero, in 64 bits.
    const auto start = [](int outerStart, int outerSize, int size) {
        return ClampedCoordinate(std::int64_t{outerStart} +
                                 (std::int64_t{outerSize} - std::int64_t{size}) / 2);
    };
    return {start(outer.x(), outer.width(), frame.width()),
            start(outer.y(), outer.height(), frame.height())};
}

}  // namespace lumivo
