// Random input through every window of the program, from fixed sequence numbers: the program
// survives, the main window keeps showing what its session holds, and every table file the input
// saved reads back as the Shift-JIS table it was written as. LUMIVO_RANDOM_INPUT_SEQUENCE=N replays
// sequence N alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/file_locations.h"
#include "platform/locale/locale_data.h"
#include "platform/qt/text_bridge.h"
#include "platform/qt/toolkit_state.h"
#include "platform/qt/user_dialogs.h"
#include "platform/text/cp932.h"
#include "table/table_file.h"
#include "table/table_lines.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/url_recorder.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/random_input.h"
#include "tests/ui/xdg_sandbox.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kMainWindowEvents = 250;
constexpr int kEventsPerWindow = 200;
constexpr int kMostOpenings = 60;
constexpr int kEventsToOpenATable = 3;

std::vector<unsigned> SequenceNumbers() {
    if (const char* replay = std::getenv("LUMIVO_RANDOM_INPUT_SEQUENCE")) {
        return {static_cast<unsigned>(std::strtoul(replay, nullptr, 10))};
    }
    return {1, 2, 3};
}

// The table files the user has at hand in the program's folder: one in Shift-JIS, one in UTF-8,
// one with a birthday that is no date, one of noise.
std::map<std::string, std::string> TablesAtHand() {
    return {
        {"family.csv", Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n健太,けんた,1990/5/22,\r\n"
                                   "ひな,ひな,2001/12/31,山羊座\r\n")},
        {"utf8.csv", "名前,ヒント表示,誕生日,星座\r\nゆう,ゆう,1985/2/28,\r\n"},
        {"bad.csv", Utf8ToCp932("名前,ヒント表示,誕生日,星座\r\n結衣,ゆい,1990/2/30,\r\n")},
        {"noise.csv", std::string("\x81\xff\0,\"\r\x82\n\xe3\x81", 11)},
    };
}

class RandomInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallJapaneseDateTexts();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        LeaveNoToolkitState();  // as in portable use: no Qt state in the user's folders
        sandbox_.Set("XDG_STATE_HOME", sandbox_.folder() / "state");
        sandbox_.Set("XDG_CACHE_HOME", sandbox_.folder() / "cache");
        sandbox_.Set("XDG_RUNTIME_DIR", sandbox_.folder() / "runtime");
        fs::create_directories(sandbox_.folder() / "runtime");
        fs::permissions(sandbox_.folder() / "runtime", fs::perms::owner_all);
        // Nothing may start a browser or a file manager: the help page's address is recorded,
        // and anything that would still ask the desktop finds openers that do nothing.
        const fs::path bin = sandbox_.folder() / "bin";
        fs::create_directories(bin);
        WriteBytes(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        sandbox_.Set("PATH", bin.string() + ":" + qgetenv("PATH").toStdString());
        sandbox_.Set("BROWSER", std::string("/bin/true"));
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls_, "openUrl");
        }
        fs::create_directories(Folder());
        for (const auto& [name, bytes] : TablesAtHand()) {
            WriteBytes(Folder() / name, bytes);
        }
    }
    void TearDown() override {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        InstallDateTextSettings(SettingsFromLocale(LoadLocaleData("")));
    }

    fs::path Folder() const { return sandbox_.folder() / "program"; }

    // Every table file the input wrote (a save, a save-as) is a Shift-JIS table of six lines,
    // each ended by CR LF, that reads back as the same table when saved again.
    void ExpectSavedTablesReadBack() {
        const std::map<std::string, std::string> atHand = TablesAtHand();
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const fs::path file = entry.path();
            const auto given = atHand.find(file.filename().string());
            if (file.extension() != ".csv" ||
                (given != atHand.end() && ReadBytes(file) == given->second)) {
                continue;
            }
            SCOPED_TRACE(file.filename().string());
            const std::string bytes = ReadBytes(file);
            EXPECT_EQ(SplitTableLines(bytes, 7).size(), 6u);
            EXPECT_TRUE(bytes.ends_with("\r\n"));
            PersonTable table;
            EXPECT_EQ(ReadTableFile(table, file), TableFileEncoding::ShiftJis);
            const fs::path again = sandbox_.folder() / "again.csv";
            WriteTableFile(table, again);
            PersonTable reread;
            ReadTableFile(reread, again);
            EXPECT_EQ(reread, table);
        }
    }

    FixedToday today_{CivilDate{2004, 10, 18}};
    XdgSandbox sandbox_;
    UrlRecorder urls_;
};

// What the main window shows is what its session holds: a button for each person of the
// working table, named after them, and the person display's texts.
void ExpectWindowShowsSession(const TForm1& form) {
    const MainWindowControls controls(form);
    const SessionView& view = form.session().view();
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE("person button " + std::to_string(row));
        QPushButton* button = controls.PersonButtons[static_cast<std::size_t>(row)];
        EXPECT_EQ(!button->isHidden(), row <= view.personButtonsShown);
        if (row <= view.personButtonsShown) {
            EXPECT_EQ(button->text(),
                      ToQString(form.session().StringGrid1().cell(row, PersonTable::kName)));
        }
    }
    EXPECT_EQ(controls.SpeedButton2->text(), ToQString(view.referenceLine));
    EXPECT_EQ(controls.SpeedButton3->text(), ToQString(view.birthdayLine));
    EXPECT_EQ(controls.Label1->text(), ToQString(view.animalAndSign));
    EXPECT_EQ(controls.Label2->text(), ToQString(view.dayCount));
    EXPECT_EQ(controls.Label3->text(), ToQString(view.dayAge));
    EXPECT_EQ(FromQString(controls.Edit1->text()), view.dayField);
    EXPECT_EQ(controls.Edit1->isEnabled(), view.personShown);
}

TEST_F(RandomInputTest, EveryWindowSurvivesRandomInputAndShowsWhatTheSessionHolds) {
    const struct {
        const char* window;         // its class; none: the main window
        void (TForm1::*command)();  // opens it
    } phases[] = {
        {nullptr, nullptr},
        {"lumivo::TForm2", &TForm1::Setting1Click},
        {"lumivo::TForm3", &TForm1::Warp1Click},
        {"lumivo::TForm4", &TForm1::Event1Click},
        {"lumivo::TAboutBox", &TForm1::About1Click},
        {nullptr, nullptr},
    };
    for (const unsigned sequence : SequenceNumbers()) {
        SCOPED_TRACE("sequence " + std::to_string(sequence) +
                     " (replay: LUMIVO_RANDOM_INPUT_SEQUENCE=" + std::to_string(sequence) + ")");
        std::printf("random input, sequence %u\n", sequence);
        std::fflush(stdout);
        fs::remove(Folder() / "lumivo.csv");
        TForm1 form(SystemDialogs(), LocateFiles(Folder() / "lumivo"), {});
        form.show();
        RandomInput input(sequence, form, Folder());
        for (const auto& phase : phases) {
            SCOPED_TRACE(phase.window ? phase.window : "main window");
            if (phase.command == nullptr) {
                input.run(kMainWindowEvents, kEventsPerWindow / 4);
            }
            // A window that the input closes early is opened again until it has taken its
            // share (the About box closes at any click). A window that does not open (the
            // anniversaries of a table whose birthday is no date) has the user open a sound
            // table first.
            const auto command = phase.command;
            for (int opening = 0; command != nullptr && opening < kMostOpenings &&
                                  input.eventsTakenByAll(phase.window) < kEventsPerWindow;
                 ++opening) {
                const int before = input.eventsTakenByAll(phase.window);
                input.run(0, kEventsPerWindow, [&form, command] {
                    form.runCommand([&form, command] { (form.*command)(); });
                });
                if (input.eventsTakenByAll(phase.window) == before) {
                    form.openHandedOverFile(Folder() / "family.csv");
                    input.run(kEventsToOpenATable, kEventsPerWindow / 4);
                }
            }
            if (command != nullptr) {
                EXPECT_GE(input.eventsTakenByAll(phase.window), kEventsPerWindow);
            }
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            ExpectWindowShowsSession(form);
            ExpectSavedTablesReadBack();
            if (HasFailure()) {
                ADD_FAILURE() << "the last events:\n" << input.recentEvents();
                return;
            }
        }
    }
}

}  // namespace
}  // namespace lumivo::testing
