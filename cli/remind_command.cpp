#include <spawn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "calendar/reminders.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/output.h"
#include "cli/reminder_store.h"
#include "platform/desktop/application_id.h"
#include "platform/desktop/dbus/desktop_notification.h"
#include "platform/files/file_locations.h"
#include "platform/program/application_title.h"
#include "platform/program/program_path.h"
#include "platform/text/cp932.h"

extern char** environ;

namespace lumivo::cli {
namespace {

namespace fs = std::filesystem;

// How long a run waits for a click on its notification before it ends; a service that keeps
// notifications may show it for longer, the click then does nothing.
constexpr std::uint64_t kActionWaitUsec = 5ULL * 60 * 1000 * 1000;

// The lines of the notification (code page 932): the reminders, then what was left out.
std::vector<std::string> ReminderLines(const ReminderRun& run, DaySerial today) {
    std::vector<std::string> lines;
    for (const DueReminder& reminder : run.said) {
        lines.push_back(ReminderLine(reminder, today));
    }
    return lines;
}

void PrintRun(const ReminderRun& run, const std::vector<std::string>& lines, OutputFormat format,
              OutputFile& out) {
    if (format == OutputFormat::Json) {
        out << RemindersJson(run.said, lines);
        return;
    }
    for (const std::string& line : lines) {
        PrintLine(out, line);
    }
    if (run.leftOut > 0) {
        PrintLine(out, LeftOutLine(run.leftOut));
    }
}

std::string NotificationBody(const ReminderRun& run, const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines) {
        body += (body.empty() ? "" : "\n") + Cp932ToUtf8(line);
    }
    if (run.leftOut > 0) {
        body += (body.empty() ? "" : "\n") + Cp932ToUtf8(LeftOutLine(run.leftOut));
    }
    return body;
}

// Starts the program beside this one on the table, in a session of its own so that it outlives
// this run; a running program takes the table over from it.
void OpenProgramOn(const fs::path& table) {
    const std::string program = (ProgramPath().parent_path() / "lumivo").native();
    const std::string file = table.native();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int status = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (status != 0) {
        throw CliError(VisibleText(program),
                       std::string("cannot be started (") + std::strerror(status) + ")");
    }
}

// Sends the notification; once the service has taken it, before any wait for a click, sent()
// records it.
void SendReminders(const ReminderRun& run, const std::vector<std::string>& lines,
                   const std::function<void()>& sent, const fs::path& table) {
    DesktopNotification notification;
    notification.appName = kApplicationTitle;
    notification.summary = kApplicationTitle;
    notification.icon = "lumivo";  // the program's icon in the icon theme
    notification.desktopEntry = kApplicationId;
    notification.defaultAction = "開く";
    notification.body = NotificationBody(run, lines);
    NotificationOutcome outcome = NotificationOutcome::Shown;
    try {
        outcome = SendDesktopNotificationAndWait(notification, kActionWaitUsec, sent);
    } catch (const NotificationError& error) {
        throw CliError("remind", std::string(error.what()) + "; nothing was recorded");
    }
    if (outcome == NotificationOutcome::ActionInvoked) {
        OpenProgramOn(fs::absolute(table));
    }
}

}  // namespace

void RunRemind(const Arguments& args, OutputFile& out, OutputFile& err) {
    const DaySerial today = ReferenceDate(args);
    const fs::path table(args.operands[0]);
    const TableOperand source(args.operands[0]);
    const std::vector<AnniversaryPerson> persons = LoadPersons(source, err);
    ReminderStore store(StateFolderFromEnvironment(), table);
    if (!args.dryRun) {
        store.lock();
    }
    const std::optional<std::string> bytes = store.read();
    const ReminderRecord before =
        ParseReminderRecord(bytes.value_or(std::string())).value_or(ReminderRecord{});
    const ReminderRun run =
        About(source.name(), [&] { return DueReminders(persons, today, args.ahead, before); });
    const std::vector<std::string> lines = ReminderLines(run, today);
    if (args.dryRun) {
        PrintRun(run, lines, args.format, out);
        return;
    }
    // What was sent is printed too (a timer's run leaves it in the journal).
    const auto record = [&] {
        store.save(ReminderRecordText(run.record));
        PrintRun(run, lines, args.format, out);
        out.flush();
    };
    if (run.said.empty() && run.leftOut == 0) {
        record();
        return;
    }
    SendReminders(run, lines, record, table);
}

}  // namespace lumivo::cli
