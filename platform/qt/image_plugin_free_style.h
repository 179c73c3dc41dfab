#pragma once

#include <QProxyStyle>

namespace lumivo {

// The application's style, set up so that start-up loads none of Qt's image format plugins:
// without a format named, Qt lets every plugin inspect an image file before its own PNG
// reader takes it. Everything is drawn exactly as by the base style.
// - The menu bar's extension button icon, asked for when a menu bar is created but shown only
//   when its menus do not fit, is read on first use.
// - The style's own images drawn at start-up are read ahead as PNG into the pixmap cache,
//   where the base style finds them under their file names.
class ImagePluginFreeStyle : public QProxyStyle {
  public:
    // The base style is a fresh instance of the style named (the application's current one).
    explicit ImagePluginFreeStyle(const QString& baseStyleName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace lumivo
