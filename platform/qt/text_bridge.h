#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lumivo {

// The one place where texts meet QString (the widget boundary).
QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);  // characters without a CP932 form become "?"

// UTF-8 texts, for text that may hold characters without a code page 932 form until it is saved.
QString Utf8ToQString(std::string_view utf8);
std::string QStringToUtf8(const QString& text);

}  // namespace lumivo
