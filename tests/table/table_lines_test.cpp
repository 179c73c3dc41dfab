#include "table/table_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumivo {
namespace {

using Lines = std::vector<std::string>;

// The lines of bytes handed to the splitter one byte at a time, as a reader whose every read
// ends inside a line or between the CR and the LF of a break would hand them.
Lines SplitByteByByte(const std::string& bytes, std::size_t maxLines) {
    TableLineSplitter splitter(maxLines);
    bool more = true;
    for (std::size_t i = 0; more && i < bytes.size(); ++i) {
        more = splitter.feed(std::string_view(bytes).substr(i, 1));
    }
    if (more) {
        splitter.finish();
    }
    return splitter.lines();
}

TEST(TableLineSplitter, CutsAtEveryKindOfBreakWhereverThePiecesEnd) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {"\"a\nb\"", {"\"a", "b\""}},
    };
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(SplitTableLines(bytes, 6), lines) << "bytes: " << bytes;
        EXPECT_EQ(SplitByteByByte(bytes, 6), lines) << "bytes: " << bytes;
    }
    EXPECT_EQ(SplitTableLines("1\n2\n3\n4", 2), (Lines{"1", "2"}));
    EXPECT_EQ(SplitByteByByte("1\n2\n3\n4", 2), (Lines{"1", "2"}));
}

}  // namespace
}  // namespace lumivo
