#include "cli/json_text.h"

#include <cstdio>

#include "platform/cp932.h"

namespace lumivo::cli {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out.append(escaped);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string TableJson(const PersonTable& table) {
    std::string out = "[";
    for (int row = 0; row < PersonTable::kRows; ++row) {
        out.append(row == 0 ? "[" : ",\n [");
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            if (column > 0) {
                out.push_back(',');
            }
            out.append(JsonString(Cp932ToUtf8(table.cell(row, column))));
        }
        out.push_back(']');
    }
    out.append("]\n");
    return out;
}

}  // namespace lumivo::cli
