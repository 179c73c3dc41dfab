#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// Cuts the text of a table file into lines as its bytes arrive, in pieces of any size: CR, LF
// and CR LF end a line (also a CR LF split between two pieces), 0x00 ends the text, and a last
// line without a break still counts. Keeps at most maxLines lines and reads nothing past them.
class TableLineSplitter {
  public:
    // sizeHint: the text's size when known (0 otherwise); a huge line is then given room for the
    // rest of the text at once instead of growing by doubling and copying.
    explicit TableLineSplitter(std::size_t maxLines, std::size_t sizeHint = 0);

    // Takes the next bytes of the text; false once no more are needed (maxLines lines are there,
    // or a 0x00 ended the text).
    bool feed(std::string_view bytes);
    // The end of the text.
    void finish();
    // The lines cut so far; after finish, all of them.
    std::vector<std::string>& lines() { return lines_; }

  private:
    void append(std::string_view part);
    // Keeps the line; false when maxLines lines are there.
    bool endLine();

    const std::size_t maxLines_;
    const std::size_t sizeHint_;
    std::string line_;
    std::vector<std::string> lines_;
    bool afterCr_ = false;
};

// The lines of a whole text, at most maxLines of them, cut as TableLineSplitter cuts them.
std::vector<std::string> SplitTableLines(std::string_view bytes, std::size_t maxLines);

}  // namespace lumivo
