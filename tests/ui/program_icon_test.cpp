#include "platform/desktop/program_icon.h"

#include <QImage>

#include "tests/ui/main_window_fixture.h"
#include "ui/dialogs/anniversary_window.h"

namespace lumivo::testing {
namespace {

using ProgramIconTest = MainWindowTest;

// The icon drawn at 64 pixels: a blue rounded tile on a transparent ground.
TEST_F(ProgramIconTest, TheMainWindowAndItsDialogsShowTheProgramsIcon) {
    TForm1& form = StartShown();
    const QIcon icon = form.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(128, 128)));

    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the rounded corner
    const QRgb tile = image.pixel(5, 32);     // the tile's left margin
    EXPECT_EQ(qAlpha(tile), 255);
    EXPECT_GT(qBlue(tile), qRed(tile) + 60);

    AnniversaryDocument document({}, false);
    TForm4 dialog(dialogs_, document, &form);
    EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
}

// The pixels built into the program are those of the PNG images the build rendered from the
// SVG (and installs into the icon theme), at every size, as the window system is handed them.
TEST_F(ProgramIconTest, EverySizeHoldsThePixelsOfItsPngImage) {
    const QIcon icon = ProgramIcon();
    for (const int size : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const QImage png(QStringLiteral(LUMIVO_BUILD_DIR "/icons/lumivo-%1.png").arg(size));
        ASSERT_EQ(png.size(), QSize(size, size));
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                  png.convertToFormat(QImage::Format_ARGB32));
        EXPECT_NE(png.pixel(size / 2, size / 2), shown.pixel(0, 0));  // not an empty image
    }
}

}  // namespace
}  // namespace lumivo::testing
