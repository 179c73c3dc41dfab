// The program's start-up: one instance per user, the frozen date settings, the main window
// (which creates its dialogs when they are first opened), then the event loop.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "calendar/date_text_settings.h"
#include "lifecycle/activation_token.h"
#include "lifecycle/hand_over_client.h"
#include "lifecycle/qt/instance_folder.h"
#include "lifecycle/single_instance.h"
#include "platform/desktop/application_id.h"
#include "platform/files/file_locations.h"
#include "platform/program/program_path.h"
#include "platform/qt/design_font.h"
#include "platform/qt/image_plugin_free_style.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/toolkit_state.h"
#include "platform/qt/user_dialogs.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "ui/main/already_running.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
    const bool todayValid = lumivo::FixTodayFromEnvironment();
    // Answered before QApplication, which needs a display.
    if (std::optional<int> status = lumivo::AnswerCommandOption(argc, argv)) {
        return *status;
    }
    // Read before the toolkit, which takes the X11 startup id for its own start-up feedback;
    // out of the environment once the toolkit is up: the token is a second start's to pass on,
    // never a child process's or a later activation's.
    const std::string activationToken = lumivo::ActivationTokenFromEnvironment();
    // Qt sees no arguments, so it takes none as an option of its own (-style, -reverse, ...):
    // every argument is a table file.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    lumivo::ForgetActivationToken();
    lumivo::InstallQtJapanese(app);  // before the first window or message
    lumivo::IdentifyApplication();   // ties the windows to the entries that start the program
    QApplication::setStyle(new lumivo::ImagePluginFreeStyle(QApplication::style()->name()));
    // Menus and message boxes use the windows' Japanese font too: one font face for the whole
    // program, loaded once. DesignFont names the design font or its installed stand-in.
    QApplication::setFont(lumivo::DesignFont(12));
    lumivo::UserDialogs& dialogs = lumivo::SystemDialogs();
    if (!todayValid) {
        // A date set for testing that names no date: said, rather than run on another day.
        dialogs.showMessage(nullptr, lumivo::Utf8ToCp932(lumivo::InvalidTodayMessage()),
                            lumivo::ApplicationTitle(), lumivo::MessageIcon::Error,
                            lumivo::MessageButtons::Ok);
        return 1;
    }

    // Paths are bytes: the program's own from the system, the arguments as given.
    const std::filesystem::path program = lumivo::ProgramPath(argc > 0 ? argv[0] : "");
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const lumivo::SingleInstance instance(program.filename().string(), lumivo::InstanceFolder());
    if (instance.alreadyRunning()) {
        // A file goes to the running instance, which opens it; without one the running window
        // comes to the front and says over itself that the program runs. Unanswered: this start
        // says it, as before.
        if (lumivo::HandStartOver(instance, arguments, activationToken)) {
            return 0;
        }
        lumivo::SayAlreadyRunning(dialogs, nullptr, program);
    }

    // The application title ("ルミボ") is lumivo::ApplicationTitle(); it is not handed to Qt as
    // the display name, which the window system would append to every window caption.
    lumivo::InstallSettingsFromActiveLocale();

    // Portable or installed use is decided here, once.
    const lumivo::FileLocations locations = lumivo::LocateFiles(program);
    if (!locations.installed) {
        lumivo::LeaveNoToolkitState();
    }
    lumivo::TForm1 form1(dialogs, locations, arguments);
    form1.show();
    form1.answerLaterStarts(instance);

    // A second instance, or a command-line file that is no table file, ends at the first turn
    // of the event loop. exit() leaves the loop without closing the windows, so there is no
    // close question and no settings file is written.
    if (instance.alreadyRunning() || form1.session().endsAfterStart()) {
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    } else {
        // Unsaved work outlives an end from outside, and what earlier runs kept is offered.
        form1.guardUnsavedWork();
    }
    return QApplication::exec();
}
