// The fair yardstick for the program's start-up: the minimal window with one line of Japanese
// text in the design font, so that it pays for the font system (font database, one font engine,
// shaping, the first paint) as the program does and moves with the fonts installed on the
// machine. Like the program with a non-".csv" argument, it ends at the first turn of its event
// loop, in which the window is painted; with --stay-open it stays open, as the program does
// with a table file, to be measured on a display until its first frame.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

// The design font when installed, else its stand-in, as a plain Qt program would name it.
QFont DesignFontAsNamed() {
    const QString design = QStringLiteral("ＭＳ Ｐゴシック");
    QFont font(QFontDatabase::families().contains(design) ? design : QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 400);
    QLabel label(QStringLiteral("今日は 2004(平成16)年10月18日(月) です。"), &window);
    label.setFont(DesignFontAsNamed());
    label.setGeometry(8, 8, 384, 40);
    window.show();
    if (argc < 2 || std::strcmp(argv[1], "--stay-open") != 0) {
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    return QApplication::exec();
}
