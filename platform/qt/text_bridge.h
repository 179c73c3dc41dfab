#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lumivo {

// The one place where code page 932 texts meet QString (the widget boundary).
QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);  // characters without a CP932 form become "?"

}  // namespace lumivo
