#pragma once

#include <string>
#include <string_view>

namespace lumivo::cli {

// The usage lines of every command, printed with a usage error.
std::string UsageText();

// The help page: every command (topic empty) or one command with all its options; both end with
// the date forms and the exit codes.
std::string HelpText(std::string_view topic);

// "lumivo-days 1.9.0.6".
std::string VersionText();

}  // namespace lumivo::cli
