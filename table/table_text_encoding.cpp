#include "table/table_text_encoding.h"

#include <algorithm>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

TableFileEncoding TableTextEncoding(const std::vector<std::string>& lines) {
    if (!lines.empty() && lines.front().starts_with(kUtf8ByteOrderMark)) {
        return TableFileEncoding::Utf8;
    }
    const auto all = [&lines](bool (*test)(std::string_view)) {
        return std::all_of(lines.begin(), lines.end(),
                           [test](const std::string& line) { return test(line); });
    };
    const bool utf8 = !all(IsAscii) && all(IsWellFormedUtf8) && !all(IsWellFormedCp932);
    return utf8 ? TableFileEncoding::Utf8 : TableFileEncoding::ShiftJis;
}

std::string TableLineInCp932(std::string_view line, std::size_t index, TableFileEncoding encoding) {
    if (encoding == TableFileEncoding::ShiftJis) {
        return std::string(line);
    }
    if (index == 0 && line.starts_with(kUtf8ByteOrderMark)) {
        line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    return Utf8ToCp932(line);
}

const std::string& ReadAsUtf8Notice() {
    static const std::string notice = Sjis("UTF-8 として読み込みました");
    return notice;
}

}  // namespace lumivo
