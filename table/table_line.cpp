#include "table/table_line.h"

#include "calendar/blank_text.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

// A byte that means something in a line: the end of a text, a field blank, a quotation mark or
// a comma. No Shift-JIS character has one as its second byte.
bool IsLineSyntaxByte(char c) {
    return c == '\0' || IsFieldBlankByte(c) || c == kQuote || c == kComma;
}

// Length of the character starting at pos: two for a Shift-JIS lead byte and the byte after it,
// else one. A lead byte without its second byte (at the end, or before a byte of the line's
// syntax) stands alone, so that the comma or quotation mark written after such a cell still
// ends it when the line is read back, and the cell never grows from save to save.
std::size_t CharLength(std::string_view text, std::size_t pos) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(text[pos]));
    return (lead && pos + 1 < text.size() && !IsLineSyntaxByte(text[pos + 1])) ? 2 : 1;
}

// A 0x00 byte ends a text.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

bool NeedsQuotes(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        const char c = text[pos];
        if (IsFieldBlankByte(c) || c == kQuote || c == kComma) {
            return true;
        }
    }
    return false;
}

std::string Field(std::string_view text) {
    if (!NeedsQuotes(text)) {
        return std::string(text);
    }
    std::string field(1, kQuote);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        if (length == 1 && text[pos] == kQuote) {
            field += kQuote;
        }
        field.append(text, pos, length);
        pos += length;
    }
    field += kQuote;
    return field;
}

// Reads the fields of one line, character by character.
class LineReader {
  public:
    LineReader(PersonTable& table, int row, std::string_view line)
        : table_(table), row_(row), line_(line) {}

    void run() {
        skipBlanks();
        while (!atEnd()) {
            store(current() == kQuote ? quotedField() : unquotedField());
            skipBlanks();
            if (!atEnd() && current() == kComma) {
                if (pos_ + 1 == line_.size()) {
                    store({});
                }
                ++pos_;
                skipBlanks();
            }
        }
    }

  private:
    bool atEnd() const { return pos_ >= line_.size(); }
    char current() const { return line_[pos_]; }

    void skipBlanks() {
        while (!atEnd() && IsFieldBlankByte(current())) {
            ++pos_;
        }
    }

    // After the opening mark up to the closing one; a doubled mark stands for one. A field that
    // never closes takes the rest of the line.
    std::string quotedField() {
        std::string text;
        ++pos_;
        while (!atEnd()) {
            const std::size_t length = CharLength(line_, pos_);
            if (length == 1 && current() == kQuote) {
                ++pos_;
                if (atEnd() || current() != kQuote) {
                    return text;
                }
            }
            text.append(line_, pos_, length);
            pos_ += length;
        }
        return text;
    }

    std::string unquotedField() {
        const std::size_t start = pos_;
        while (!atEnd() && !IsFieldBlankByte(current()) && current() != kComma) {
            pos_ += CharLength(line_, pos_);
        }
        return std::string(line_.substr(start, pos_ - start));
    }

    // An empty field still takes its cell, as one blank; fields after the fourth are dropped.
    void store(std::string text) {
        if (cell_ >= PersonTable::kColumns) {
            return;
        }
        table_.setCell(row_, cell_++, text.empty() ? std::string(" ") : std::move(text));
    }

    PersonTable& table_;
    const int row_;
    const std::string_view line_;
    std::size_t pos_ = 0;
    int cell_ = 0;
};

}  // namespace

std::string RowToLine(const PersonTable& table, int row) {
    std::string line;
    for (int column = 0; column < PersonTable::kColumns; ++column) {
        if (column > 0) {
            line += kComma;
        }
        line += Field(UpToNul(table.cell(row, column)));
    }
    return line;
}

void LineToRow(PersonTable& table, int row, std::string_view line) {
    table.clearRow(row);
    LineReader(table, row, UpToNul(line)).run();
}

}  // namespace lumivo
