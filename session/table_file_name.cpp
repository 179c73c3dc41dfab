#include "session/table_file_name.h"

#include <string>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace lumivo {

// The extension is the part of the file name from its last ".", compared in lower case.
bool HasCsvExtension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    return AsciiLowerCase(std::string_view(name).substr(dot)) == ".csv";
}

}  // namespace lumivo
