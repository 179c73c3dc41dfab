#include "platform/qt/design_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>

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

}  // namespace
}  // namespace lumivo
