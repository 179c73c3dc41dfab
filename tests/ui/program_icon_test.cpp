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
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));

    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the rounded corner
    const QRgb tile = image.pixel(5, 32);     // the tile's left margin
    EXPECT_EQ(qAlpha(tile), 255);
    EXPECT_GT(qBlue(tile), qRed(tile) + 60);

    TForm4 dialog(dialogs_, &form);
    EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace lumivo::testing
