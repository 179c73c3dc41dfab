#pragma once

#include "table/person_table.h"

namespace lumivo::cli {

// Fills rows of table from the first six lines of standard input, read from where it stands (a
// file that an earlier reader read partly, a pipe, a socket, a terminal), as ReadTableFile
// reads a file: CR, LF and CR LF end a line, 0x00 ends the text, reading stops once the sixth
// line has ended, rows without a line are not touched. Throws EFileError "ファイル - は開けません"
// when standard input cannot be read; the table is then left as it was.
void ReadTableFromStandardInput(PersonTable& table);

}  // namespace lumivo::cli
