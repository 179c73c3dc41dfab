#pragma once

#include <functional>

namespace lumivo {

// Runs body where no one may be asked (the session is ending): an AppError it throws goes to
// the terminal the program was started from, as "lumivo: MESSAGE" in UTF-8 on standard error,
// and the result is false.
bool RunTellingTerminal(const std::function<void()>& body);

}  // namespace lumivo
