/*
 * Runs body and reports an AppError it throws as a UTF-8 line on standard error; any other
 * exception passes through uncaught.
 */
#include "lifecycle/terminal_report.h"

#include <cstdio>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {

bool RunTellingTerminal(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const AppError& error) {
        std::fprintf(stderr, "lumivo: %s\n", Cp932ToUtf8(error.message()).c_str());
        return false;
    }
}

}  // namespace lumivo
