#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace lumivo::testing {

// Points HOME and the XDG config and data folders into a temporary folder ("home", "config",
// "data") for the sandbox's lifetime, then puts the old values back.
class XdgSandbox {
  public:
    XdgSandbox() {
        Set("HOME", folder_ / "home");
        Set("XDG_CONFIG_HOME", folder_ / "config");
        Set("XDG_DATA_HOME", folder_ / "data");
    }
    ~XdgSandbox() {
        for (const auto& [name, old] : saved_) {
            if (old) {
                qputenv(name.c_str(), *old);
            } else {
                qunsetenv(name.c_str());
            }
        }
    }
    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

    void Set(const char* name, const std::filesystem::path& value) { Set(name, value.string()); }
    void Set(const char* name, const std::string& value) {
        if (!saved_.count(name)) {
            saved_[name] = qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt;
        }
        qputenv(name, QByteArray::fromStdString(value));
    }
    const TempFolder& folder() const { return folder_; }

  private:
    TempFolder folder_;
    std::map<std::string, std::optional<QByteArray>> saved_;
};

}  // namespace lumivo::testing
