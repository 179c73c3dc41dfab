/*
 * Moves text between QString and byte strings. Code page 932 always passes through UTF-8, so Qt
 * only ever decodes UTF-8.
 */
#include "platform/qt/text_bridge.h"

#include "platform/text/cp932.h"

namespace lumivo {

QString ToQString(std::string_view cp932) {
    return Utf8ToQString(Cp932ToUtf8(cp932));
}

std::string FromQString(const QString& text) {
    return Utf8ToCp932(QStringToUtf8(text));
}

QString Utf8ToQString(std::string_view utf8) {
    // The size is passed, so a view without a terminator, or holding zero bytes, converts whole.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToUtf8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace lumivo
