#pragma once

#include "platform/files/file_locations.h"

class QWidget;

namespace lumivo {

// Places the window from POSITION/Top, Left and Width, applied one after the other as read;
// missing values centre it on the primary screen at its current size. The file is read once; one
// that is not a regular file or is over 64 KiB counts as missing. Each value is clamped to
// what the window system can hold before it is used. Never creates the file.
void ReadSettings(QWidget& window, const FileLocations& where);

// Records the program file (PROGRAM/Name, Path, Version) and the window's top, left and width.
// Installed use creates the settings file's folder when it is missing; portable use writes
// nothing when the program's folder no longer exists. Values are written without line breaks
// (WithProfileValues). Throws EFileError "%s に書き込めません" with the settings path when the
// file cannot be written; the old file then stays as it was. Where the window system does not
// tell the window's position (Wayland), Top and Left stay as the file holds them and only the
// width is written.
void WriteSettings(const QWidget& window, const FileLocations& where);

}  // namespace lumivo
