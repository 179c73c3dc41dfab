// lumivo-days: the day counts, date texts and anniversary lists of the program, for scripts.

#include <exception>
#include <iostream>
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

constexpr int kErrorStatus = 1;
constexpr int kUsageStatus = 2;

int Run(const lumivo::cli::Arguments& args) {
    using namespace lumivo::cli;
    if (args.command == "help") {
        std::cout << HelpText(args.helpTopic);
    } else if (args.command == "version") {
        std::cout << VersionText();
    } else if (args.command == "show") {
        RunShow(args, std::cout);
    } else if (args.command == "events") {
        RunEvents(args, std::cout, std::cerr);
    } else {
        RunTable(args, std::cout, std::cerr);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    lumivo::FixTodayFromEnvironment();
    try {
        lumivo::InstallSettingsFromActiveLocale();
        const lumivo::cli::Arguments args =
            lumivo::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        const int status = Run(args);
        // A full disk or a closed pipe must not pass for success.
        if (!std::cout.flush()) {
            std::cerr << "lumivo-days: cannot write the output\n";
            return kErrorStatus;
        }
        return status;
    } catch (const lumivo::cli::UsageError& error) {
        std::cerr << "lumivo-days: " << lumivo::cli::VisibleText(error.what()) << '\n'
                  << lumivo::cli::UsageText();
        return kUsageStatus;
    } catch (const lumivo::AppError& error) {
        std::cerr << "lumivo-days: ";
        lumivo::cli::PrintLine(std::cerr, error.message());
        return kErrorStatus;
    } catch (const std::exception& error) {
        std::cerr << "lumivo-days: " << lumivo::cli::VisibleText(error.what()) << '\n';
        return kErrorStatus;
    }
}
