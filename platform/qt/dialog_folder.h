#pragma once

#include <QString>
#include <filesystem>

namespace lumivo {

// The folder a file dialog starts in, as the dialog can be given it. Qt holds file names as text:
// a folder whose name it cannot hold (not UTF-8 under a UTF-8 locale, say a Windows archive
// unpacked with Shift-JIS names) is reached through /proc/self/fd, whose name it can, for as long
// as this lives. Paths chosen in the dialog come back as the system's bytes, those under that
// stand-in name turned back into the folder's own.
class DialogFolder {
  public:
    explicit DialogFolder(const std::filesystem::path& folder);
    ~DialogFolder();
    DialogFolder(const DialogFolder&) = delete;
    DialogFolder& operator=(const DialogFolder&) = delete;

    // What the dialog is given as its start folder.
    const QString& name() const { return name_; }

    // A path the dialog returned, as the system's bytes.
    std::filesystem::path chosenPath(const QString& chosen) const;

  private:
    std::filesystem::path folder_;
    QString name_;
    int descriptor_ = -1;  // the open folder behind the stand-in name, or -1
};

}  // namespace lumivo
