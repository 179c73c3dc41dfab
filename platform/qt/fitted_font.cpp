#include "platform/qt/fitted_font.h"

#include <QFontMetrics>
#include <algorithm>

namespace lumivo {
namespace {

int WidestAdvance(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

}  // namespace

QFont CondensedToFit(const QFont& font, const QStringList& texts, int width, int minimumStretch) {
    const int natural = WidestAdvance(font, texts);
    if (natural <= width) {
        return font;
    }
    // Advances scale with the stretch; start from the proportional guess and measure, since
    // rounding of the scaled glyphs may need one step more.
    QFont condensed = font;
    int stretch = std::clamp(std::max(width, 0) * 100 / natural, minimumStretch, 100);
    for (;;) {
        condensed.setStretch(stretch);
        if (stretch <= minimumStretch || WidestAdvance(condensed, texts) <= width) {
            return condensed;
        }
        --stretch;
    }
}

QString WithoutMnemonics(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;  // "&x" shows x (underlined), "&&" shows "&"
        }
        shown += text[i];
    }
    return shown;
}

const QFont& FittedFontCache::get(const QFont& font, const QString& text, int width) {
    if (width != width_ || text != text_ || font != font_) {
        font_ = font;
        text_ = text;
        width_ = width;
        fitted_ = CondensedToFit(font, {text}, width);
    }
    return fitted_;
}

}  // namespace lumivo
