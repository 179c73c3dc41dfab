/*
 * Tests Session's file workflows with a fixture that makes folder_/data for the default table and
 * folder_/home as the dialog folder, and pins today at 2004-10-18. Tests write tables as
 * TableFileBytes of Persons, then drive start, loadTableFile, saveTableAs, saveAsDefault,
 * takeEditedTable and warpTo. They check the table, the modified flag, the current file, the last
 * folder, the caption's file name and the messages the session left. LaidOut and ReadBack build
 * the table the session should hold after a load. FileFields bundles what a failed workflow must
 * leave as it was.
 */
#include "session/session.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "session/table_file_name.h"
#include "table/compact.h"
#include "table/table_file.h"
#include "tests/session/message_texts.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"

namespace lumivo {
namespace {

using testing::MessageTexts;

namespace fs = std::filesystem;

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Row 0 is the header. The first person, with the given name and birthday, is in row 1, and a
// fixed second person is in row 2, so every such table holds two persons.
PersonTable Persons(const std::string& first, const std::string& birthday = "1990/5/22") {
    PersonTable table;
    table.setCell(0, PersonTable::kName, "Name");
    table.setCell(1, PersonTable::kName, first);
    table.setCell(1, PersonTable::kBirthday, birthday);
    table.setCell(2, PersonTable::kName, "Second");
    table.setCell(2, PersonTable::kBirthday, "1992/1/1");
    return table;
}

// A table as laid out: compacted, its empty cells blank.
PersonTable LaidOut(PersonTable table) {
    // Compacted against SampleTable with no options; the tests compare the session's table with
    // the result, as after loadTableFile.
    Compact(table, SampleTable(), {});
    return table;
}

// What a file workflow may change, to show that a failed one changed none of it.
auto FileFields(const Session& session) {
    // A tuple compares member by member, so one EXPECT_EQ covers all six fields.
    return std::tuple(session.StringGrid1(), session.Modified(), session.CurrentFile(),
                      session.LastFolder(), session.view().captionFileName,
                      session.endsAfterStart());
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        testing::InstallJapaneseDateTexts();
        // Both folders exist before any session starts; a test that needs a missing folder points
        // where_ elsewhere.
        fs::create_directories(folder_ / "data");
        fs::create_directories(folder_ / "home");
        where_.defaultTable = folder_ / "data" / "lumivo.csv";
        where_.dialogFolder = folder_ / "home";
    }

    fs::path WriteTable(const std::string& fileName, const std::string& person,
                        const std::string& birthday = "1990/5/22") {
        // The name is relative to folder_, so "data/lumivo.csv" writes the default table.
        const fs::path path = folder_ / fileName;
        WriteBytes(path, TableFileBytes(Persons(person, birthday)));
        return path;
    }

    // A file's table as the reader gives it back (empty cells come back blank).
    static PersonTable ReadBack(const fs::path& path) {
        PersonTable table;
        ReadTableFile(table, path);
        return table;
    }

    testing::FixedToday today_{CivilDate{2004, 10, 18}};
    TempFolder folder_;
    FileLocations where_;
};

TEST_F(SessionTest, StartupLoadsTheCommandLineFileElseTheDefaultTableElseTheSamples) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool defaultTableExists;
        const char* loaded;
        bool fromCommandLine;
        bool quit;
    };
    const Case cases[] = {
        {"a command-line table", {"family.CSV"}, true, "Family", true, false},
        {"a command-line file that is no table file", {"family.txt"}, true, "Family", true, true},
        {"no argument", {}, true, "Default", false, false},
        {"an empty argument", {""}, true, "Default", false, false},
        {"no argument and no default table", {}, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied folder, with both table files written and the default
        // table only when the case asks for it.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_ / "data");
        WriteTable("family.CSV", "Family");
        WriteTable("family.txt", "Family");
        if (c.defaultTableExists) {
            WriteTable("data/lumivo.csv", "Default");
        }
        Session session(where_);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            // An empty argument is passed as it is; joined to folder_ it would name the folder
            // itself. The case expects it to be treated like no argument.
            arguments.push_back(argument.empty() ? argument : (folder_ / argument).string());
        }

        session.start(arguments);

        // A null loaded means the samples were loaded, so the expected name is the sample table's
        // row-1 name.
        const std::string loaded = c.loaded ? c.loaded : SampleTable().cell(1, PersonTable::kName);
        EXPECT_EQ(session.StringGrid1().cell(1, PersonTable::kName), loaded);
        EXPECT_EQ(session.view().personButtons[1].caption, loaded);
        // A written table holds two persons and the samples hold three (PersonCount is 3 after a
        // plain start).
        EXPECT_EQ(session.view().personButtonsShown, c.loaded ? 2 : 3);
        EXPECT_EQ(session.StringGrid2(), SampleTable());
        EXPECT_FALSE(session.Modified());
        // A command-line file without the csv extension is still loaded, but the session then ends
        // after start.
        EXPECT_EQ(session.endsAfterStart(), c.quit);
        EXPECT_TRUE(MessageTexts(session).empty());
        if (c.fromCommandLine) {
            const fs::path file = folder_ / c.arguments.front();
            EXPECT_EQ(session.CurrentFile(), file);
            // Appending an empty element gives the folder with a trailing separator, which is the
            // form LastFolder holds.
            EXPECT_EQ(session.LastFolder(), folder_.path() / "");
            EXPECT_EQ(session.view().captionFileName, c.arguments.front());
        } else {
            EXPECT_EQ(session.CurrentFile(), where_.defaultTable);
            EXPECT_EQ(session.LastFolder(), where_.dialogFolder / "");
            EXPECT_EQ(session.view().captionFileName, std::nullopt);
        }
    }
}

TEST_F(SessionTest, StartShowsTheReferenceDateAndNoPersonYet) {
    Session session(where_);
    session.start({});
    EXPECT_EQ(session.CurrentDate(), EncodeDay(2004, 10, 18));
    EXPECT_EQ(session.view().referenceLine, Sjis("今日は 2004(平成16)年10月18日(月) です。"));
    EXPECT_FALSE(session.view().warped);
    EXPECT_FALSE(session.view().personShown);
    EXPECT_EQ(session.view().dayField, "");
    EXPECT_EQ(session.PersonCount(), 3);
}

TEST_F(SessionTest, AStartupFileThatCannotBeReadLeavesTheTableAndTheCurrentFileEmpty) {
    WriteTable("data/lumivo.csv", "Default");
    const fs::path missing = folder_ / "missing.csv";
    Session session(where_);

    // start throws when the named file cannot be read. It leaves the table empty and no current
    // file, so the log-in notification falls back to the default table.
    EXPECT_THROW(session.start({missing.string()}), EFileError);

    EXPECT_EQ(session.StringGrid1(), PersonTable());
    EXPECT_EQ(session.PersonCount(), 0);
    EXPECT_EQ(session.view().personButtonsShown, 0);
    EXPECT_EQ(session.CurrentFile(), fs::path());
    EXPECT_EQ(session.view().captionFileName, std::nullopt);
    // The log-in notification then reads the default table.
    EXPECT_EQ(session.notificationTable(), where_.defaultTable);
}

TEST_F(SessionTest, ARejectedBirthdayAtStartShowsTheButtonsUpToItAndLeavesTheFileCurrent) {
    PersonTable table = Persons("First");
    table.setCell(2, PersonTable::kBirthday, "yesterday");
    table.setCell(3, PersonTable::kName, "Third");
    table.setCell(3, PersonTable::kBirthday, "1993/1/1");
    WriteBytes(folder_ / "family.csv", TableFileBytes(table));
    Session session(where_);

    // Row 2's birthday "yesterday" is rejected. Buttons are laid out up to and including that row,
    // so two show. PersonCount still counts all three rows, and the file stays current.
    EXPECT_THROW(session.start({(folder_ / "family.csv").string()}), EConvertError);

    EXPECT_EQ(session.PersonCount(), 3);
    EXPECT_EQ(session.view().personButtonsShown, 2);
    EXPECT_EQ(session.view().personButtons[2].caption, "Second");
    EXPECT_EQ(session.CurrentFile(), folder_ / "family.csv");

    session.relayOutPersons();  // a change of the window's width shows them all
    EXPECT_EQ(session.view().personButtonsShown, 3);
    EXPECT_EQ(session.view().personButtons[3].caption, "Third");
}

TEST_F(SessionTest, LoadingTakesTheTableLaysItOutThenMakesTheFileCurrentAndUnmodified) {
    Session session(where_);
    session.start({});
    session.noteTableEdited();
    session.showPerson(1);
    // Two lines: the rows below them are empty in the loaded table, not left over.
    const fs::path file = folder_ / "other.csv";
    // Two person lines, fewer than the samples' three, so any leftover third row would make the
    // comparison fail.
    WriteBytes(file, "Name\r\nOther,other,1990/5/22,\r\nMore,more,1991/5/22,\r\n");

    session.loadTableFile(file);

    EXPECT_EQ(session.StringGrid1(), LaidOut(ReadBack(file)));
    EXPECT_EQ(session.PersonCount(), 2);
    EXPECT_EQ(session.view().personButtons[1].caption, "Other");
    // The hint is the reading column, "other", followed by the fixed text.
    EXPECT_EQ(session.view().personButtons[1].hint, "other" + Sjis("を表示します"));
    EXPECT_FALSE(session.view().personShown) << "the display starts over";
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.CurrentFile(), file);
    EXPECT_EQ(session.LastFolder(), folder_.path() / "");
    EXPECT_EQ(session.view().captionFileName, "other.csv");
    EXPECT_EQ(session.notificationTable(), file);
}

TEST_F(SessionTest, AFileThatCannotBeReadChangesNothing) {
    Session session(where_);
    session.start({WriteTable("first.csv", "First").string()});
    session.noteTableEdited();
    fs::create_directories(folder_ / "folder.csv");
    const auto before = FileFields(session);

    // A missing file and a folder named like a table both throw EFileError. Both leave every
    // FileFields member and the first button as they were.
    for (const fs::path& path : {folder_ / "missing.csv", folder_ / "folder.csv"}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_THROW(session.loadTableFile(path), EFileError);
        EXPECT_EQ(FileFields(session), before);
        EXPECT_EQ(session.view().personButtons[1].caption, "First");
    }
}

TEST_F(SessionTest, ATableWithARejectedBirthdayIsKeptButTheFileDoesNotBecomeCurrent) {
    const fs::path first = WriteTable("first.csv", "First");
    Session session(where_);
    session.start({first.string()});
    session.noteTableEdited();
    const fs::path bad = WriteTable("bad.csv", "Bad", "1990/13/1");

    // The table is taken and laid out, so its content replaces the old table and Modified stays
    // true. The file does not become current, and one button shows: the rejected row's own.
    EXPECT_THROW(session.loadTableFile(bad), EConvertError);

    EXPECT_EQ(session.StringGrid1(), LaidOut(ReadBack(bad)));
    EXPECT_EQ(session.view().personButtonsShown, 1);
    EXPECT_TRUE(session.Modified());
    EXPECT_EQ(session.CurrentFile(), first);
    EXPECT_EQ(session.view().captionFileName, "first.csv");
}

TEST_F(SessionTest, ATableWithoutPersonsIsReplacedByTheSamplesWithAMessage) {
    const fs::path empty = folder_ / "empty.csv";
    // A header line alone holds no persons, so the samples are loaded in its place and a message
    // is left.
    WriteBytes(empty, "Name\r\n");
    Session session(where_);
    session.start({});

    session.loadTableFile(empty);

    EXPECT_EQ(MessageTexts(session),
              std::vector<std::string>{Sjis("データがありません。サンプルで設定します。")});
    EXPECT_EQ(session.PersonCount(), 3);
    // The first MessageTexts call took the message, so a second finds none.
    EXPECT_TRUE(MessageTexts(session).empty()) << "taken once";
}

// A table file in UTF-8 (a spreadsheet's "CSV UTF-8") is read as UTF-8 and the user is told,
// whether it is opened, dropped or loaded at start; a Shift-JIS file says nothing.
TEST_F(SessionTest, ATableReadAsUtf8IsToldAndItsNamesAreShownInShiftJis) {
    const fs::path utf8 = folder_ / "utf8.csv";
    // The first three bytes are the UTF-8 byte order mark, followed by a header and one person in
    // UTF-8.
    WriteBytes(utf8, "\xEF\xBB\xBF名前,読み,誕生日,星座\r\nゆう,ユウ,2001/2/3,\r\n");
    const std::string told =
        utf8.string() +
        Sjis(" を UTF-8 として読み込みました。保存すると Shift-JIS で書き込みます。");

    Session loaded(where_);
    loaded.start({});
    // Drops what start left, so only the load's message is compared.
    std::ignore = loaded.takeMessages();
    loaded.loadTableFile(utf8);
    EXPECT_EQ(loaded.view().personButtons[1].caption, Sjis("ゆう"));
    EXPECT_EQ(MessageTexts(loaded), std::vector<std::string>{told});

    Session started(where_);
    started.start({utf8.string()});
    EXPECT_EQ(started.view().personButtons[1].caption, Sjis("ゆう"));
    EXPECT_EQ(MessageTexts(started), std::vector<std::string>{told});

    // The same name written in Shift-JIS loads without a message.
    loaded.loadTableFile(WriteTable("sjis.csv", Sjis("ゆう")));
    EXPECT_TRUE(MessageTexts(loaded).empty());
}

TEST_F(SessionTest, SaveAsWritesTheTableAndMakesTheFileCurrentAndUnmodified) {
    Session session(where_);
    session.start({WriteTable("first.csv", "Edited").string()});
    session.noteTableEdited();
    fs::create_directories(folder_ / "saved");
    const fs::path target = folder_ / "saved" / "edited.csv";

    // Writes TableFileBytes of the current table. The target becomes the current file, its folder
    // the last folder, and the session leaves a saved message.
    session.saveTableAs(target);

    EXPECT_EQ(ReadBytes(target), TableFileBytes(session.StringGrid1()));
    EXPECT_EQ(ReadBack(target).cell(1, PersonTable::kName), "Edited");
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.CurrentFile(), target);
    EXPECT_EQ(session.LastFolder(), folder_ / "saved" / "");
    EXPECT_EQ(session.view().captionFileName, "edited.csv");
    EXPECT_EQ(MessageTexts(session),
              std::vector<std::string>{target.string() + Sjis(" に保存しました。")});
}

TEST_F(SessionTest, AFailedSaveAsChangesNothingAndConfirmsNothing) {
    Session session(where_);
    session.start({});
    session.noteTableEdited();
    const auto before = FileFields(session);

    // The target's folder does not exist, so the save throws. FileFields stay as they were, and no
    // message says anything was saved.
    EXPECT_THROW(session.saveTableAs(folder_ / "no such folder" / "x.csv"), EFileError);

    EXPECT_EQ(FileFields(session), before);
    EXPECT_TRUE(MessageTexts(session).empty());
}

TEST_F(SessionTest, SaveAsDefaultCreatesItsDataFolderInInstalledUseAndKeepsTheCurrentFile) {
    // In installed use, saveAsDefault creates the missing new/lumivo folders. The current file
    // stays family.csv, but the caption drops its file name.
    where_.installed = true;
    where_.defaultTable = folder_ / "new" / "lumivo" / "lumivo.csv";
    const fs::path file = WriteTable("family.csv", "Family");
    Session session(where_);
    session.start({file.string()});
    session.noteTableEdited();

    session.saveAsDefault();

    EXPECT_EQ(ReadBack(where_.defaultTable), ReadBack(file));
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.CurrentFile(), file);
    EXPECT_EQ(session.view().captionFileName, std::nullopt);
    EXPECT_EQ(
        MessageTexts(session),
        std::vector<std::string>{Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。")});
}

// In portable use the default table goes beside the program: a program folder removed while the
// program ran is not made again, and the save fails as any other that cannot create its file.
TEST_F(SessionTest, SaveAsDefaultNeverMakesTheProgramFolderAgain) {
    // Portable use with a program folder that does not exist: the save has to fail instead of
    // creating it.
    where_.defaultTable = folder_ / "program" / "lumivo.csv";
    Session session(where_);
    session.start({WriteTable("family.csv", "Family").string()});
    session.noteTableEdited();
    const auto before = FileFields(session);

    // try and catch, not EXPECT_THROW, so the error's message text can be checked as well.
    try {
        session.saveAsDefault();
        ADD_FAILURE() << "saved";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.message(), Sjis("ファイル ") + PathForMessage(where_.defaultTable) +
                                       Sjis(" を作成できません"));
    }

    EXPECT_FALSE(fs::exists(folder_ / "program"));
    EXPECT_EQ(FileFields(session), before);
    EXPECT_TRUE(session.Modified());
    EXPECT_TRUE(MessageTexts(session).empty());
}

// Each message keeps what the window showed when it came: the steps before it, none after.
TEST_F(SessionTest, AMessageKeepsTheViewOfItsMoment) {
    const fs::path empty = folder_ / "empty.csv";
    WriteBytes(empty, "Name\r\n");
    const fs::path saved = folder_ / "saved.csv";
    Session session(where_);
    session.start({WriteTable("family.csv", "Family").string()});
    session.showPerson(1);

    // Loading the empty table leaves its message while the buttons are already gone but the
    // person's texts still show. The caption at that moment still names family.csv.
    session.loadTableFile(empty);
    // By the second message, empty.csv has become the current file, so that message's view names
    // it.
    session.saveTableAs(saved);

    const std::vector<SessionMessage> messages = session.takeMessages();
    ASSERT_EQ(messages.size(), 2u);
    const SessionView& noPersons = messages[0].shownWhileUp;
    EXPECT_EQ(noPersons.personButtonsShown, 0) << "the buttons are taken away first";
    EXPECT_TRUE(noPersons.personShown) << "the person's texts go after the message";
    EXPECT_EQ(noPersons.captionFileName, "family.csv");
    EXPECT_EQ(messages[1].shownWhileUp.captionFileName, "empty.csv");
    EXPECT_EQ(session.view().captionFileName, "saved.csv");
}

TEST_F(SessionTest, AnEditedTableIsLaidOutAndTheCaptionDropsTheFileName) {
    Session session(where_);
    session.start({WriteTable("family.csv", "Family").string()});
    session.noteTableEdited();

    // Taking an edited table lays it out. The caption drops the file name, and the table stays
    // modified because noteTableEdited came first.
    session.takeEditedTable(Persons("Edited"));

    EXPECT_EQ(session.StringGrid1(), LaidOut(Persons("Edited")));
    EXPECT_EQ(session.view().personButtons[1].caption, "Edited");
    EXPECT_TRUE(session.Modified()) << "still to be saved";
    EXPECT_EQ(session.view().captionFileName, std::nullopt);
}

TEST_F(SessionTest, WarpingMovesTheReferenceDateAndStartsTheDisplayOver) {
    Session session(where_);
    session.start({});
    session.showPerson(1);

    // A year after the pinned today: the reference line moves, warped is set, and no person is
    // shown any more.
    session.warpTo(EncodeDay(2005, 10, 18));
    EXPECT_EQ(session.view().referenceLine, Sjis("今日は 2005(平成17)年10月18日(火) です。"));
    EXPECT_TRUE(session.view().warped);
    EXPECT_FALSE(session.view().personShown);

    // Back on the pinned today, warped clears again.
    session.warpTo(EncodeDay(2004, 10, 18));
    EXPECT_FALSE(session.view().warped);
}

// Only the last extension of the last path element counts, in any case. A bare "csv" has no
// extension, and ".csv" on a folder does not count.
TEST(HasCsvExtension, TakesTheLastExtensionOfTheFileNameInAnyCase) {
    EXPECT_TRUE(HasCsvExtension("a.csv"));
    EXPECT_TRUE(HasCsvExtension("folder/A.CSV"));
    EXPECT_TRUE(HasCsvExtension("list.txt.Csv"));
    EXPECT_FALSE(HasCsvExtension("a.csv.txt"));
    EXPECT_FALSE(HasCsvExtension("csv"));
    EXPECT_FALSE(HasCsvExtension("tables.csv/a"));
}

}  // namespace
}  // namespace lumivo
