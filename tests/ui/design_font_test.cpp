#include "platform/qt/design_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

namespace lumivo {
namespace {

// The windows name an installed family, so that Qt neither substitutes it nor looks up fallback
// fonts for every text; on these machines that is the stand-in IPAPGothic.
TEST(DesignFont, NamesTheInstalledFamilyAtTheGivenSize) {
    const QFont font = DesignFont(16, true);
    const QFontInfo shown(font);
    EXPECT_EQ(shown.family(), font.family());
    EXPECT_EQ(shown.family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(shown.pixelSize(), 16);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(DesignFont(12).bold());
}

// The design font is drawn unhinted: every glyph stands where the hinted font puts it.
TEST(DesignFont, UnhintedGlyphsKeepTheirPlaces) {
    const QString text =
        QStringLiteral("今日は 2004(平成16)年10月18日(月) です。ファイル(&F) 14才4ヵ月");
    for (const int size : {12, 15, 16, 19}) {
        for (const bool bold : {false, true}) {
            const QFont unhinted = DesignFont(size, bold);
            EXPECT_EQ(unhinted.hintingPreference(), QFont::PreferNoHinting);
            QFont hinted = unhinted;
            hinted.setHintingPreference(QFont::PreferDefaultHinting);
            const QFontMetricsF a(unhinted);
            const QFontMetricsF b(hinted);
            EXPECT_EQ(a.height(), b.height()) << size;
            EXPECT_EQ(a.ascent(), b.ascent()) << size;
            for (qsizetype end = 1; end <= text.size(); ++end) {
                ASSERT_EQ(a.horizontalAdvance(text.left(end)), b.horizontalAdvance(text.left(end)))
                    << size << (bold ? " bold " : " ") << end;
            }
        }
    }
}

}  // namespace
}  // namespace lumivo
