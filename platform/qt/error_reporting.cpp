/*
 * Runs a command body and turns an AppError or std::exception it throws into an error dialog over
 * owner, with CP932 conversion only for the latter.
 */
#include "platform/qt/error_reporting.h"

#include <exception>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {

bool RunReportingErrors(UserDialogs& dialogs, QWidget* owner, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const AppError& error) {
        dialogs.errorMessage(owner, error.message());
    } catch (const std::exception& error) {
        dialogs.errorMessage(owner, Utf8ToCp932(error.what()));
    }
    return false;
}

}  // namespace lumivo
