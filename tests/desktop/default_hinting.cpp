// Linked into lumivo_default_hinting, the program as it was drawn before its design font went
// unhinted: the program's own sources and this file. When the program creates its application
// object, every font it gives the application or a widget is turned back to the default hinting,
// so that the desktop tests can compare the two programs' windows pixel by pixel.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QWidget>

namespace {

QFont WithDefaultHinting(QFont font) {
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

// Sees every event of the application: the application's font, and the font of a widget that
// is polished or gets another font, is set again with the default hinting (which sends one more
// font change, which then finds nothing left to do).
class DefaultHintingFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationFontChange && watched == QCoreApplication::instance() &&
            QApplication::font().hintingPreference() != QFont::PreferDefaultHinting) {
            QApplication::setFont(WithDefaultHinting(QApplication::font()));
        }
        if (type != QEvent::Polish && type != QEvent::FontChange) {
            return false;
        }
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr &&
            widget->font().hintingPreference() != QFont::PreferDefaultHinting) {
            widget->setFont(WithDefaultHinting(widget->font()));
        }
        return false;
    }
};

void KeepDefaultHinting() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new DefaultHintingFilter(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(KeepDefaultHinting)
