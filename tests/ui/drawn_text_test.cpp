// What the main window draws: texts from data show whole, in colours that read on the palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "tests/ui/ink.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/number_field.h"

namespace lumivo {
namespace {

using testing::InkColumns;
using testing::InkRuns;
using testing::MainWindowControls;

// The inside of a field or label: no ink may touch its edges, and every character is drawn.
void ExpectDrawnWhole(QWidget* widget, const QRect& inside, int characters) {
    const QImage image = widget->grab().toImage();
    const std::vector<bool> inked = InkColumns(image, inside);
    // Two columns are checked at each edge, so at least four are needed.
    ASSERT_GE(inked.size(), 4u);
    // Ink in an edge column means a glyph is clipped by the field or label, or runs into its
    // border.
    EXPECT_FALSE(inked[0] || inked[1]) << "cut at the left edge";
    EXPECT_FALSE(inked[inked.size() - 1] || inked[inked.size() - 2]) << "cut at the right edge";
    // Callers pass 0 where glyphs may touch and the run count would not match the characters.
    if (characters > 0) {
        // Each character is one separate run of inked columns. For example, "13,357" has six runs,
        // the comma included.
        EXPECT_EQ(InkRuns(inked), characters);
    }
}

class DrawnTextTest : public testing::MainWindowTest {};

TEST_F(DrawnTextTest, EveryDigitOfTheDayFieldShows) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    struct Case {
        const char* birthday;
        const char* field;
    } cases[] = {
        {"1968/3/25", "13,357"},
        {"1879/9/27", "45,678"},
        {"2032/3/5", "-9,999"},  // a birthday not yet reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        LoadPersons(form, {{"A", "a", c.birthday, ""}});
        form.runCommand([&form] { form.ShowPerson(1); });
        ASSERT_EQ(ui.Edit1->text(), QString::fromLatin1(c.field));
        ui.Edit1->clearFocus();  // no caret in the picture
        // Shrinking by 1 on each side leaves out the frame line. The count is the whole formatted
        // text, e.g. 6 for "-9,999".
        ExpectDrawnWhole(ui.Edit1, ui.Edit1->rect().adjusted(1, 1, -1, -1),
                         static_cast<int>(qstrlen(c.field)));
    }
    // The largest day number, entered by the user; the field keeps its design size.
    ui.Edit1->setText(QStringLiteral("32767"));
    // Return makes the field take the entry and reformat it with a thousands separator.
    QTest::keyClick(ui.Edit1, Qt::Key_Return);
    ASSERT_EQ(ui.Edit1->text(), QStringLiteral("32,767"));
    ui.Edit1->clearFocus();
    ExpectDrawnWhole(ui.Edit1, ui.Edit1->rect().adjusted(1, 1, -1, -1), 6);
    // The field keeps its position, size and 19-pixel font instead of growing or shrinking to fit
    // six characters.
    EXPECT_EQ(ui.Edit1->geometry(), QRect(110, 17, 63, 30));
    EXPECT_EQ(ui.Edit1->font().pixelSize(), 19);
}

TEST_F(DrawnTextTest, LongNamesAndSignsAreCondensedNotCut) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    // Only the first person gets a long name and sign; the others just fill the table.
    LoadPersons(form, {{"アレクサンドリアさん", "a", "1990/5/22", "とてもとても長い名前の星座"},
                       {"B", "b", "1990/5/22", ""},
                       {"C", "c", "1990/5/22", ""},
                       {"D", "d", "1990/5/22", ""},
                       {"E", "e", "1990/5/22", ""}});
    form.runCommand([&form] { form.ShowPerson(1); });

    // The button's label area, in the rows the text takes.
    QPushButton* button = ui.Button1;
    QStyleOptionButton option;
    // Filling the option from the button lets subElementRect return the content area the style
    // uses for this particular button.
    option.initFrom(button);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // A 12-pixel band around the vertical middle covers the text rows and leaves out the bevel at
    // the top and bottom.
    const int middle = button->height() / 2;
    ExpectDrawnWhole(button, QRect(contents.left(), middle - 6, contents.width(), 12), 0);

    for (QLabel* label : {ui.Label1, ui.Label2}) {
        SCOPED_TRACE(label->objectName().toStdString());
        ExpectDrawnWhole(label, label->rect(), 0);
    }
}

TEST_F(DrawnTextTest, TheDayFieldReadsWellOnADarkPalette) {
    // Kept so the light palette can be put back right after the grab, before later tests build
    // windows.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(group, QPalette::Button, QColor(0x40, 0x40, 0x40));
        dark.setColor(group, QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    }
    // Set before StartShown so the window is built and painted with the dark colours.
    QApplication::setPalette(dark);
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    form.runCommand([&form] { form.ShowPerson(1); });
    ui.Edit1->clearFocus();
    const QImage image = ui.Edit1->grab().toImage();
    QApplication::setPalette(light);

    const QRect inside = ui.Edit1->rect().adjusted(2, 2, -2, -2);
    // The background is the most frequent colour inside the 2-pixel inset, which avoids the frame.
    const QRgb background = testing::CommonColour(image, inside);
    QRgb text = background;
    // The text colour is the pixel farthest from the background by largest channel difference. It
    // stays the background colour if nothing else is drawn, which gives a ratio of 1 and fails.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (testing::Distance(image.pixel(x, y), background) >
                testing::Distance(text, background)) {
                text = image.pixel(x, y);
            }
        }
    }
    // 4.5 is the WCAG minimum contrast for normal-size text.
    EXPECT_GE(testing::ContrastRatio(text, background), 4.5)
        << std::hex << text << " on " << background;
}

}  // namespace
}  // namespace lumivo
