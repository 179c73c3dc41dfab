// lumivo-days: the day counts, date texts and anniversary lists of the program, for scripts.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/date_text_settings.h"
#include "cli/arguments.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "platform/program/app_error.h"
#include "platform/time/clock.h"

namespace {

// The status for every failure except a usage error, including output that cannot be flushed.
constexpr int kErrorStatus = 1;
constexpr int kUsageStatus = 2;

// Help and the version need no date; every other command refuses an invalid LUMIVO_TODAY.
int Run(const lumivo::cli::Arguments& args, bool todayValid, lumivo::cli::OutputFile& out,
        lumivo::cli::OutputFile& err) {
    using namespace lumivo::cli;
    // help and version are handled before todayValid is checked, so they work even with an invalid
    // LUMIVO_TODAY.
    if (args.command == "help") {
        out << HelpText(args.helpTopic);
    } else if (args.command == "version") {
        out << VersionText();
    } else if (!todayValid) {
        // A std::runtime_error reaches the std::exception handler in main and exits with status 1.
        throw std::runtime_error(lumivo::InvalidTodayMessage());
    } else if (args.command == "show") {
        RunShow(args, out);
    } else if (args.command == "events") {
        RunEvents(args, out, err);
    } else if (args.command == "remind") {
        RunRemind(args, out, err);
    } else {
        // Any command not matched above runs as table; this relies on the parser giving only known
        // command names.
        RunTable(args, out, err);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Called outside the try and only recorded: an invalid value stops a command only when Run
    // reaches one that needs a date.
    const bool todayValid = lumivo::FixTodayFromEnvironment();
    lumivo::cli::OutputFile out(stdout);
    lumivo::cli::OutputFile err(stderr);
    try {
        // Inside the try, so a failure to set up the locale's date-text settings is reported like
        // any other error.
        lumivo::InstallSettingsFromActiveLocale();
        const lumivo::cli::Arguments args =
            lumivo::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        const int status = Run(args, todayValid, out, err);
        // A full disk or a closed pipe must not pass for success.
        if (!out.flush()) {
            err << "lumivo-days: cannot write the output\n";
            return kErrorStatus;
        }
        return status;
    } catch (const lumivo::cli::UsageError& error) {
        // A usage error prints its message and then the usage lines of every command, and exits
        // with status 2.
        err << "lumivo-days: " << lumivo::cli::VisibleText(error.what()) << '\n'
            << lumivo::cli::UsageText();
        return kUsageStatus;
    } catch (const lumivo::AppError& error) {
        err << "lumivo-days: ";
        // An AppError's message goes through PrintLine instead of VisibleText(what()).
        lumivo::cli::PrintLine(err, error.message());
        return kErrorStatus;
    } catch (const std::exception& error) {
        err << "lumivo-days: " << lumivo::cli::VisibleText(error.what()) << '\n';
        return kErrorStatus;
    }
}
