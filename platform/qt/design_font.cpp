#include "platform/qt/design_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace lumivo {
namespace {

// The family is named as installed rather than left to a font substitution: for a replaced
// family Qt looks up fallback fonts for every text it lays out, which costs more than all else
// the main window does at start-up.
const QString& DesignFamily() {
    static const QString family = [] {
        const QString design = QStringLiteral("ＭＳ Ｐゴシック");
        return QFontDatabase::families().contains(design) ? design : QStringLiteral("IPAPGothic");
    }();
    return family;
}

}  // namespace

QFont DesignFont(int pixelSize, bool bold) {
    QFont font(DesignFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Unhinted outlines: the glyphs keep their advances and places, only their stems are not
    // snapped to the pixel grid, and FreeType's auto-hinter no longer analyses the whole font for
    // each size the windows use (about a twentieth of the program's start-up).
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace lumivo
