#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QString>

namespace lumivo {

// The application's style, set up so that start-up loads none of Qt's image format plugins:
// without a format named, Qt lets every plugin inspect an image file before its own PNG
// reader takes it. Everything is drawn exactly as by the base style.
// - The menu bar's extension button icon, asked for when a menu bar is created but shown only
//   when its menus do not fit, is read on first use.
// - The style's own images drawn at start-up are put into the pixmap cache ahead, where the
//   base style finds them under their file names: from pixels the build decoded, or read as
//   PNG when the Qt at hand holds another image than the one the program was built with.
class ImagePluginFreeStyle : public QProxyStyle {
  public:
    // The base style is a fresh instance of the style named (the application's current one).
    explicit ImagePluginFreeStyle(const QString& baseStyleName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The style image of that resource name as the build decoded it into the program, when the Qt
// at hand holds byte for byte the image it was decoded from; null otherwise.
QImage BuiltInStyleImage(const QString& fileName);

}  // namespace lumivo
