#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// What a table file's text was read as. Tables are kept and saved in code page 932 (Shift-JIS);
// a file that a spreadsheet or an editor wrote in UTF-8 is converted as it is read.
enum class TableFileEncoding { ShiftJis, Utf8 };

// The encoding of the lines a table is read from (the file's first lines): UTF-8 when the first
// starts with a UTF-8 byte-order mark, or when the lines are well-formed UTF-8 holding some
// non-ASCII character and are not well-formed code page 932; Shift-JIS otherwise, so that a
// code page 932 file that happens to be well-formed UTF-8 too stays as it always was read.
TableFileEncoding TableTextEncoding(const std::vector<std::string>& lines);

// Line `index` of those lines as the table's code page 932 text: a UTF-8 line converted, as
// typed text is (a character without a code page 932 form becomes "?"), the byte-order mark of
// the first line dropped; a Shift-JIS line as it is.
std::string TableLineInCp932(std::string_view line, std::size_t index, TableFileEncoding encoding);

// "UTF-8 として読み込みました", in code page 932: what the user is told about a table file read as
// UTF-8 (it is saved in Shift-JIS, as every table is).
const std::string& ReadAsUtf8Notice();

}  // namespace lumivo
