#include "platform/qt/image_plugin_free_style.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPixmapCache>
#include <QStyleFactory>
#include <memory>

namespace lumivo {
namespace {

bool ImagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage GroupBoxImage(QStyle* style) {
    QGroupBox box(QStringLiteral("Title"));
    box.setStyle(style);
    box.resize(120, 60);
    return box.grab().toImage();
}

QImage ExtensionIcon(QStyle& style) {
    const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(icon.isNull());
    return icon.pixmap(16, 16).toImage();
}

TEST(ImagePluginFreeStyle, DrawsAsItsBaseStyleWithoutLoadingImagePlugins) {
    // The test program may have loaded them already when all tests run in one process.
    const bool loadedBefore = ImagePluginsLoaded();
    ImagePluginFreeStyle quick(QStringLiteral("Fusion"));
    const QImage quickBox = GroupBoxImage(&quick);
    const QIcon deferred = quick.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    if (!loadedBefore) {
        EXPECT_FALSE(ImagePluginsLoaded());
    }

    // The plain style reads its images from their files again.
    QPixmapCache::clear();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(quickBox, GroupBoxImage(fusion.get()));
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.pixmap(16, 16).toImage(), ExtensionIcon(*fusion));
    EXPECT_EQ(ExtensionIcon(quick), ExtensionIcon(*fusion));
}

// The group box frame drawn in the first window is built in, as Qt's own reader decodes it.
TEST(ImagePluginFreeStyle, BuiltInStyleImageIsQtsOwnDecoded) {
    const QString name =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QImage builtIn = BuiltInStyleImage(name);
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(builtIn, QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(BuiltInStyleImage(QStringLiteral(":/qt-project.org/styles/none.png")).isNull());
}

}  // namespace
}  // namespace lumivo
