#include "cli/output.h"

#include <ostream>

#include "platform/cp932.h"

namespace lumivo::cli {

void PrintLine(std::ostream& out, std::string_view cp932) {
    out << Cp932ToUtf8(cp932) << '\n';
}

std::string FromArgument(std::string_view utf8) {
    return Utf8ToCp932(utf8);
}

}  // namespace lumivo::cli
