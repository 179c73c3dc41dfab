#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace lumivo::testing {

// The colour most pixels of the area have: the background.
inline QRgb CommonColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb common = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            common = colour;
        }
    }
    return common;
}

inline int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// For each column of the area, whether a pixel in it differs clearly from the background.
inline std::vector<bool> InkColumns(const QImage& image, const QRect& area) {
    const QRgb background = CommonColour(image, area);
    std::vector<bool> inked;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom() && !any; ++y) {
            any = Distance(image.pixel(x, y), background) > 96;
        }
        inked.push_back(any);
    }
    return inked;
}

// Separate stretches of inked columns: the glyphs drawn.
inline int InkRuns(const std::vector<bool>& inked) {
    int runs = 0;
    for (std::size_t i = 0; i < inked.size(); ++i) {
        runs += inked[i] && (i == 0 || !inked[i - 1]) ? 1 : 0;
    }
    return runs;
}

// Contrast ratio of two colours as the WCAG defines it (1 to 21).
inline double ContrastRatio(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace lumivo::testing
