#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace lumivo {

// The font condensed horizontally (QFont stretch) just enough that every text fits into width
// pixels, never below minimumStretch percent; the height stays. Texts that fit already keep the
// font as it is. The substitute Japanese font is wider than the one the windows were designed
// in, so fixed-size controls would otherwise cut texts that come from data.
QFont CondensedToFit(const QFont& font, const QStringList& texts, int width,
                     int minimumStretch = 50);

// A text as drawn with mnemonics shown: "終了(&E)" is drawn as "終了(E)", "&&" as "&".
QString WithoutMnemonics(const QString& text);

// Remembers the last condensed font, so that a control repainted with the same text, width and
// font does not measure again.
class FittedFontCache {
  public:
    const QFont& get(const QFont& font, const QString& text, int width);

  private:
    QFont font_;
    QString text_;
    int width_ = -1;
    QFont fitted_;
};

}  // namespace lumivo
