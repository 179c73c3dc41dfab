#pragma once

#include <filesystem>

namespace lumivo {

// Asks the desktop to open the help page; the outcome is not examined.
void OpenHelpPage(const std::filesystem::path& helpPage);

}  // namespace lumivo
