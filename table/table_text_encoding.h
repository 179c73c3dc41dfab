#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// What a table file's text was read as. Tables are kept and saved in code page 932 (Shift-JIS);
// a file that a spreadsheet or an editor wrote in UTF-8 or UTF-16 is converted as it is read.
enum class TableFileEncoding { ShiftJis, Utf8, Utf16 };

// The encoding of the lines a table is read from (the file's first lines), judged on the cells
// of the rows those lines give that Compact keeps (rows with a name), as the bytes read: UTF-8
// when the first line starts with a UTF-8 byte-order mark and those cells are well-formed UTF-8
// (the mark is), or when they are well-formed UTF-8 holding some non-ASCII character and are not
// well-formed code page 932; Shift-JIS otherwise, so that a code page 932 file that happens to
// be well-formed UTF-8 too stays as it always was read, and so does one whose mark is followed
// by code page 932 text (the mark's bytes then stay in the first cell). Judged on what a save
// keeps, a file decided Shift-JIS is decided so again after a save. Never Utf16: that is told by
// the bytes before the lines are cut (Utf16StartOf).
TableFileEncoding TableTextEncoding(const std::vector<std::string>& lines);

// Line `index` of those lines as the table's code page 932 text: a UTF-8 line (the form UTF-16
// lines are decoded to) converted as typed text is (a character without a code page 932 form
// becomes "?"), the byte-order mark of a UTF-8 file's first line dropped; a Shift-JIS line as it
// is.
std::string TableLineInCp932(std::string_view line, std::size_t index, TableFileEncoding encoding);

// What the user is told about a table file read in an encoding that is converted, in code page
// 932 ("UTF-8 として読み込みました", "UTF-16 として読み込みました"; every save writes Shift-JIS);
// empty for Shift-JIS.
const std::string& ReadAsNotice(TableFileEncoding encoding);

}  // namespace lumivo
