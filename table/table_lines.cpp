/*
 * Cuts table text into lines with TableLineSplitter. feed scans each piece for a line break,
 * append gathers the current line's bytes, and endLine moves a finished line into lines_ until
 * maxLines_ are kept. finish keeps a last line that has no break. afterCr_ carries a CR at the end
 * of one piece over to the next feed, so its LF is not read as an empty line. SplitTableLines runs
 * the same path over one whole text.
 */
#include "table/table_lines.h"

#include <algorithm>
#include <utility>

namespace lumivo {
namespace {

// The explicit length of 3 keeps the 0x00 byte in the set; built from the literal alone, the view
// would end before it.
constexpr std::string_view kBreaks{"\r\n\0", 3};
// Lines up to this size grow as strings do; a longer one gets room for the rest of the text.
constexpr std::size_t kLargestGrowth = 1024 * 1024;

}  // namespace

TableLineSplitter::TableLineSplitter(std::size_t maxLines, std::size_t sizeHint)
    : maxLines_(maxLines), sizeHint_(sizeHint) {}

bool TableLineSplitter::feed(std::string_view bytes) {
    if (lines_.size() >= maxLines_) {
        return false;
    }
    std::size_t pos = 0;
    if (afterCr_ && !bytes.empty() && bytes.front() == '\n') {
        pos = 1;  // the LF of a CR LF split between two pieces
    }
    afterCr_ = false;
    while (pos < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of(kBreaks, pos), bytes.size());
        append(bytes.substr(pos, end - pos));
        if (end == bytes.size()) {
            return true;
        }
        // The bytes before the 0x00 were already appended; finish keeps them as a last line if
        // there are any, and false tells the caller to read no further.
        if (bytes[end] == '\0') {
            finish();
            return false;
        }
        if (!endLine()) {
            return false;
        }
        pos = end + 1;
        if (bytes[end] == '\r') {
            if (pos == bytes.size()) {
                afterCr_ = true;
            } else if (bytes[pos] == '\n') {
                ++pos;
            }
        }
    }
    return true;
}

void TableLineSplitter::finish() {
    if (!line_.empty() && lines_.size() < maxLines_) {
        endLine();
    }
    line_ = std::string();
}

void TableLineSplitter::append(std::string_view part) {
    const std::size_t needed = line_.size() + part.size();
    // A line past 1 MiB with sizeHint_ of 50 MB reserves the 50 MB at once. With no hint (0), or a
    // hint no larger than the line, the string grows as usual.
    if (needed > line_.capacity() && needed > kLargestGrowth && sizeHint_ > needed) {
        line_.reserve(sizeHint_);
    }
    line_.append(part);
}

bool TableLineSplitter::endLine() {
    // std::exchange leaves line_ empty for the next line without copying the kept one.
    lines_.push_back(std::exchange(line_, std::string()));
    return lines_.size() < maxLines_;
}

std::vector<std::string> SplitTableLines(std::string_view bytes, std::size_t maxLines) {
    TableLineSplitter splitter(maxLines, bytes.size());
    if (splitter.feed(bytes)) {
        splitter.finish();
    }
    return std::move(splitter.lines());
}

}  // namespace lumivo
