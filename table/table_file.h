#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/read_only_file.h"
#include "table/person_table.h"
#include "table/table_text_encoding.h"

namespace lumivo {

// What ReadTableFile accepts: any readable file (a pipe, a device; what scripts hand over), or
// only a regular file (what the main window opens: a FIFO would hold it up).
enum class TableSource { AnyFile, RegularFileOnly };

// Fills rows 0.. from the file's first six lines; rows without a line are not touched. A file
// in UTF-16 (Utf16StartOf) is decoded first, and its lines, like lines in UTF-8
// (TableTextEncoding), are converted to code page 932; the result tells which the file was read
// as. Reads no more of the file than those lines need, and holds only those lines
// besides the rows filled, so memory stays within about twice the lines kept.
// Throws EFileError "ファイル %s は開けません" when the file cannot be opened or read, or is not
// of the kind source accepts, and "ファイル %s は UTF-16 として読めない部分があるため開けません"
// for UTF-16 text that is not well-formed (a lone surrogate, U+0000, an odd byte at
// the end) before its lines end; the table is then left as it was.
TableFileEncoding ReadTableFile(PersonTable& table, const std::filesystem::path& path,
                                TableSource source = TableSource::AnyFile);

// The same from a file already open, read on from where it stands (standard input that an
// earlier reader read partly, a pipe, a socket); errors name the file as `name`.
TableFileEncoding ReadTableFile(PersonTable& table, ReadOnlyFile& file,
                                const std::filesystem::path& name,
                                TableSource source = TableSource::AnyFile);

// The same from the bytes of a whole file in memory; nullopt where ReadTableFile would refuse
// the text (UTF-16 that is not well-formed), the table then left as it was.
std::optional<TableFileEncoding> ReadTableText(PersonTable& table, std::string_view bytes);

// The six lines of the table, each ended by CR LF.
std::string TableFileBytes(const PersonTable& table);

// The table whose file bytes TableFileBytes made: the lines read as they are (code page 932),
// without looking for another encoding.
PersonTable TableFromFileBytes(std::string_view bytes);

// Writes the six lines atomically. Throws EFileError "ファイル %s を作成できません" or
// "ストリームへの書き込みエラー"; any old file is then left as it was.
void WriteTableFile(const PersonTable& table, const std::filesystem::path& path);

}  // namespace lumivo
