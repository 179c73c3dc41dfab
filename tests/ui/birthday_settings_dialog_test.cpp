/*
 * Tests the birthday settings dialog (TForm2), its grid model, and the main window's settings
 * command that opens the dialog. The dialog fixture fills a four-row family table with code-page
 * bytes from Sjis and hands it over with setTable. It also counts tableEdited signals, so each
 * test can check when the modified flag would be raised. Tests drive the grid with clicks, keys
 * and input method events, then read the table back as bytes, so both the shown text and the
 * stored bytes are checked. The main window tests write the table to a temp-folder file, start the
 * window on it, and run the dialog modally through RunDialogCommand, whose callback must close the
 * dialog.
 */
#include "ui/dialogs/birthday_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/qt/text_bridge.h"
#include "platform/text/cp932.h"
#include "table/compact.h"
#include "table/table_file.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/dialogs/person_grid.h"
#include "ui/dialogs/person_grid_model.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

using testing::ClickCell;
using testing::FakeDialogs;
using testing::FindControl;
using testing::ReadBytes;
using testing::TypeIntoOpenEditor;

// A lead byte followed by a byte that cannot follow it: no Unicode form, so it must never be
// round-tripped through the editor.
const std::string kBrokenBytes = "\x81\x7f\xfd";

// Builds a title row and three people. The sign column is blank except for the second person's
// hand-typed sign, which later tests expect ButtonState to overwrite or blank birthdays to keep.
// Rows after row 3 stay empty, so parameterised cases can use row 4 freely.
PersonTable Family() {
    PersonTable table;
    const char* const rows[4][4] = {
        {"名前", "ヒント表示", "誕生日", ""},
        {"太郎くん", "たろうくん", "1990/5/22", ""},
        {"次郎くん", "じろうくん", "1993/5/4", "手書き座"},
        {"花子ちゃん", "はなこちゃん", "1995/12/25", ""},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Every cell is stored as the bytes Sjis gives, the same form later comparisons use.
            table.setCell(row, column, Sjis(rows[row][column]));
        }
    }
    return table;
}

// Replaces the open editor's text with what an input method commits, then leaves the cell with Tab.
void CommitIntoOpenEditor(PersonGrid* grid, const QString& text) {
    // Needs an editor already opened by a click. ASSERT_NE returns only from this helper, so the
    // calling test goes on after a failure here.
    auto* line = qobject_cast<QLineEdit*>(grid->openEditor());
    ASSERT_NE(line, nullptr);
    // Selecting all makes the committed string replace the cell text instead of being inserted at
    // the cursor.
    line->selectAll();
    // An input method delivers finished text as a commit string with no key codes, so this reaches
    // the editor by a different path than QTest key clicks.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(line, &event);
    // Leaving with Tab commits the editor's text into the model before the caller reads the cell.
    QTest::keyClick(line, Qt::Key_Tab);
}

// The dialog's grid, found by name.
PersonGrid* GridOf(const QDialog& dialog) {
    // The grid is looked up by its object name, so renaming it in the dialog makes this return
    // null.
    return dialog.findChild<PersonGrid*>(QStringLiteral("StringGrid1"));
}

// The text the grid shows in a cell (model coordinates).
QString ShownText(PersonGrid* grid, int row, int column) {
    // DisplayRole gives the text converted back from the stored bytes, so it shows what was kept,
    // not what was typed.
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// Each test gets its own dialog with today fixed at 2004/10/18 and a FakeDialogs sink that records
// message boxes. The members are declared in this order so that today_ and dialogs_ exist before
// form_ is constructed with dialogs_.
class BirthdaySettingsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::InstallJapaneseDateTexts();
        // The connection is made before setTable. A test that expects zero calls therefore also
        // shows that setTable itself emits no tableEdited.
        QObject::connect(&form_, &TForm2::tableEdited, [this] { ++modifiedCalls_; });
        form_.setTable(Family());
    }

    PersonGrid* grid() { return GridOf(form_); }
    QPushButton* button(const char* name) { return form_.findChild<QPushButton*>(name); }
    // Clicks use grid coordinates, and grid row 0 shows table row 1 because the title row is the
    // header. For example, clickCell(1, 0) edits table cell (2, 0).
    void clickCell(int row, int column) { ClickCell(grid(), row, column); }
    QLineEdit* editor() { return qobject_cast<QLineEdit*>(grid()->openEditor()); }
    void typeIntoOpenEditor(const char* text) { TypeIntoOpenEditor(grid(), text); }

    // Reads the dialog's table in table coordinates, one row below the grid's, as bytes.
    std::string cell(int row, int column) { return form_.table().cell(row, column); }

    testing::FixedToday today_{CivilDate{2004, 10, 18}};
    FakeDialogs dialogs_;
    TForm2 form_{dialogs_};
    int modifiedCalls_ = 0;
};

TEST_F(BirthdaySettingsDialogTest, BuildsTheDesignWindow) {
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("誕生日のデータを設定"));
    EXPECT_EQ(form_.size(), QSize(538, 292));
    EXPECT_FALSE(form_.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(grid()->columnWidth(0), 128);
    EXPECT_EQ(grid()->columnWidth(3), 144);
    EXPECT_EQ(grid()->rowHeight(4), 28);
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("ヒント表示"));
    EXPECT_EQ(button("ButtonInitialize")->toolTip(),
              QStringLiteral("編集データをサンプルで初期化します"));
    EXPECT_EQ(form_.findChild<QPushButton*>("BitBtn1")->text(), QStringLiteral("キャンセル(&C)"));
}

// Editing starts switched off, with no editor open. The first click both switches it on and opens
// the editor on the clicked cell.
TEST_F(BirthdaySettingsDialogTest, EditingStartsWithTheFirstClickAndEveryEditSetsModified) {
    form_.show();
    EXPECT_FALSE(form_.editingEnabled());
    EXPECT_EQ(grid()->openEditor(), nullptr);

    clickCell(1, 0);
    ASSERT_TRUE(form_.editingEnabled());
    // The helper ends with Tab, which commits the text and moves the editor to grid (1, 1). That
    // cell holds table (2, 1), whose reading is checked below.
    typeIntoOpenEditor("Jiro");

    EXPECT_EQ(cell(2, 0), "Jiro");
    EXPECT_GT(modifiedCalls_, 0);
    // Tab moved the editor on to the next cell, which is open for typing at once.
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("じろうくん"));

    // Editing stays on for the next opening.
    form_.setTable(Family());
    EXPECT_TRUE(form_.editingEnabled());
    EXPECT_EQ(cell(2, 0), Sjis("次郎くん"));
}

TEST_F(BirthdaySettingsDialogTest, F2OrTypingStartsEditingBeforeAnyClick) {
    form_.show();
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    // F2 opens the editor on the current index with the cell's text, the same as a click.
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_TRUE(form_.editingEnabled());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("次郎くん"));  // opened as a click opens it

    // A fresh dialog: the typed text goes into the current cell.
    FakeDialogs dialogs;
    TForm2 fresh(dialogs);
    fresh.setTable(Family());
    fresh.show();
    PersonGrid* freshGrid = GridOf(fresh);
    freshGrid->setFocus();
    freshGrid->setCurrentIndex(freshGrid->model()->index(2, 1));
    // A printable key switches editing on and starts the editor with that character. The rest of
    // the word is then typed into the editor, so grid (2, 1) ends up holding "Hana" in table (3,
    // 1).
    QTest::keyClick(freshGrid, 'H');
    ASSERT_TRUE(fresh.editingEnabled());
    auto* line = qobject_cast<QLineEdit*>(freshGrid->openEditor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "ana");  // the editor has the focus now
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(fresh.table().cell(3, 1), "Hana");

    // Keys that type nothing, such as the arrows, only move.
    TForm2 quiet(dialogs);
    quiet.setTable(Family());
    quiet.show();
    GridOf(quiet)->setFocus();
    // An arrow key types nothing, so it only moves the current cell and leaves editing off.
    QTest::keyClick(GridOf(quiet), Qt::Key_Down);
    EXPECT_FALSE(quiet.editingEnabled());
}

TEST_F(BirthdaySettingsDialogTest, TypingSetsModifiedEvenWhenTheEditIsAbandoned) {
    clickCell(0, 1);
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    // The modified signal fires on the keystroke itself, before any commit. Escape then discards
    // the text, so the table keeps its original reading.
    QTest::keyClicks(line, "x");
    EXPECT_GT(modifiedCalls_, 0);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(cell(1, 1), Sjis("たろうくん"));
}

TEST_F(BirthdaySettingsDialogTest, EnterInTheGridPressesNoButton) {
    form_.show();
    // With no editor open, Return must not reach the dialog's default button. The dialog stays
    // visible and the table is unchanged.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.table(), Family());

    clickCell(2, 0);
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "Hana");
    QTest::keyClick(line, Qt::Key_Return);
    // Flushes queued events so that any close or commit caused by Return has happened before
    // visibility is checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(form_.isVisible());
    PersonTable expected = Family();
    expected.setCell(3, PersonTable::kName, "Hana");
    EXPECT_EQ(form_.table(), expected);
}

TEST_F(BirthdaySettingsDialogTest, CancelClosesWithoutAcceptingTheEdit) {
    form_.show();
    clickCell(0, 0);
    typeIntoOpenEditor("Taro");
    // Cancel rejects even though the edit has already emitted tableEdited; the signal is not taken
    // back.
    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_GT(modifiedCalls_, 0);
}

TEST_F(BirthdaySettingsDialogTest, EscapeCancelsTheModalDialog) {
    // A zero-delay single shot fires once exec's event loop is running, so the key reaches the
    // dialog while it is modal.
    QTimer::singleShot(0, &form_, [this] { QTest::keyClick(button("BitBtn1"), Qt::Key_Escape); });
    EXPECT_EQ(form_.exec(), QDialog::Rejected);
}

TEST_F(BirthdaySettingsDialogTest, InitializeThenOkGivesTheSamplesWithoutSettingModified) {
    PersonTable samples = Family();
    samples.setCell(1, PersonTable::kName, Sjis("見本"));
    // setSamples replaces the table that ButtonInitialize copies in.
    form_.setSamples(samples);

    QTimer::singleShot(0, &form_, [this] {
        QTest::mouseClick(button("ButtonInitialize"), Qt::LeftButton);
        QTest::mouseClick(button("ButtonOk"), Qt::LeftButton);
    });
    EXPECT_EQ(form_.exec(), QDialog::Accepted);
    EXPECT_EQ(form_.table(), samples);
    // Initialize replaces the whole table without emitting tableEdited, and a valid table passes
    // OK without any message.
    EXPECT_EQ(modifiedCalls_, 0);
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(BirthdaySettingsDialogTest, InitializeUsesTheBuiltInSamplesByDefault) {
    TForm2 fresh(dialogs_);
    // Without setSamples, Initialize falls back to SampleTable().
    fresh.ButtonInitializeClick();
    EXPECT_EQ(fresh.table(), SampleTable());
}

// One birthday case, written into the empty table row 4. The name and birthday are UTF-8 and
// converted with Sjis. `accepted` says whether OK closes the dialog.
struct OkCase {
    const char* what;
    const char* name;
    const char* birthday;
    bool accepted;
    const char* message;  // UTF-8; empty when none
};

class BirthdaySettingsDialogOkTest : public BirthdaySettingsDialogTest,
                                     public ::testing::WithParamInterface<OkCase> {};

TEST_P(BirthdaySettingsDialogOkTest, OkChecksEveryBirthday) {
    const OkCase& c = GetParam();
    form_.show();
    PersonTable table = Family();
    table.setCell(4, PersonTable::kName, Sjis(c.name));
    table.setCell(4, PersonTable::kBirthday, Sjis(c.birthday));
    form_.setTable(table);

    // OK checks every row's birthday, including the family rows, which are all valid, so only the
    // case row can fail.
    QTest::mouseClick(button("ButtonOk"), Qt::LeftButton);

    // An accepted case both hides the dialog and leaves the result Accepted; a rejected one does
    // neither.
    EXPECT_EQ(!form_.isVisible(), c.accepted) << c.what;
    EXPECT_EQ(form_.result() == QDialog::Accepted, c.accepted) << c.what;
    if (*c.message == '\0') {
        EXPECT_TRUE(dialogs_.messages.empty()) << c.what;
        return;
    }
    ASSERT_EQ(dialogs_.messages.size(), 1u) << c.what;
    EXPECT_EQ(dialogs_.messages[0].text, Sjis(c.message)) << c.what;
    EXPECT_EQ(dialogs_.messages[0].caption, Sjis("ルミボ"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
    // After a failed check the dialog stays open with the table exactly as set.
    EXPECT_EQ(form_.table(), table) << "a failed check changes nothing";
}

// A blank birthday passes once trimmed, and surrounding blanks are trimmed before the check. The
// message quotes the text untrimmed, leading space included. A row with no name is still checked,
// and its message starts with the empty name.
INSTANTIATE_TEST_SUITE_P(
    Birthdays, BirthdaySettingsDialogOkTest,
    ::testing::Values(OkCase{"valid", "四郎", "2000/2/29", true, ""},
                      OkCase{"blank birthday passes here", "四郎", "   ", true, ""},
                      OkCase{"surrounding blanks are trimmed", "四郎", " 2000/2/29 ", true, ""},
                      OkCase{"impossible day", "四郎", "1990/2/30", false,
                             "四郎の\"1990/2/30\"は正しい日付ではありません。"},
                      OkCase{"message keeps the untrimmed text", "四郎", " 1990/13/1", false,
                             "四郎の\" 1990/13/1\"は正しい日付ではありません。"},
                      OkCase{"a row without a name is checked too", "", "abc", false,
                             "の\"abc\"は正しい日付ではありません。"}));

TEST_F(BirthdaySettingsDialogTest, CorrectingTheBirthdayLetsOkClose) {
    PersonTable table = Family();
    table.setCell(1, PersonTable::kBirthday, "1990/2/30");
    form_.setTable(table);
    form_.show();
    QTest::mouseClick(button("ButtonOk"), Qt::LeftButton);
    ASSERT_TRUE(form_.isVisible());

    // Grid (0, 2) is table row 1's birthday, the cell that failed the first check.
    clickCell(0, 2);
    typeIntoOpenEditor("1990/2/28");
    QTest::mouseClick(button("ButtonOk"), Qt::LeftButton);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    EXPECT_EQ(cell(1, 2), "1990/2/28");
    // The count stays at one, so the second OK showed no message.
    EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST_F(BirthdaySettingsDialogTest, OkTakesTheTextOfAnEditorStillOpen) {
    form_.show();
    clickCell(1, 2);
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "1993/2/30");
    // Called directly, so the editor never loses focus or commits. OK must take the open editor's
    // text itself, as cell(2, 2) shows even though the check then fails.
    form_.ButtonOkClick();  // as the Alt+O shortcut does, without taking the focus first
    EXPECT_TRUE(form_.isVisible());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(cell(2, 2), "1993/2/30");
}

// ButtonState goes down the rows in order and writes each valid birthday's sign over any typed
// one. It stops at the first invalid birthday with one message. Rows before the stop keep their
// new signs, the bad row keeps its own sign, and later rows are untouched.
TEST_F(BirthdaySettingsDialogTest, AutomaticSignsOverwriteTypedOnesAndStopAtTheFirstBadBirthday) {
    PersonTable table = Family();
    table.setCell(3, PersonTable::kBirthday, "1995/13/25");
    table.setCell(3, PersonTable::kSign, Sjis("そのまま"));
    table.setCell(4, PersonTable::kName, Sjis("四郎"));
    table.setCell(4, PersonTable::kBirthday, "2000/3/21");
    form_.setTable(table);

    QTest::mouseClick(button("ButtonState"), Qt::LeftButton);

    EXPECT_EQ(cell(1, 3), Sjis("双子(ふたご)座"));
    EXPECT_EQ(cell(2, 3), Sjis("牡牛(おうし)座")) << "typed sign is replaced";
    EXPECT_EQ(cell(3, 3), Sjis("そのまま"));
    EXPECT_EQ(cell(4, 3), "") << "rows after the bad one are not reached";
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("花子ちゃんの\"1995/13/25\"は正しい日付ではありません。"));
    // The whole pass emits tableEdited once, even when several cells change and it stops early.
    EXPECT_EQ(modifiedCalls_, 1);
}

TEST_F(BirthdaySettingsDialogTest, AutomaticSignsSkipBlankBirthdaysAndAcceptDateAndTime) {
    PersonTable table = Family();
    table.setCell(2, PersonTable::kBirthday, "");
    table.setCell(3, PersonTable::kBirthday, "1995/12/25 10:30");
    form_.setTable(table);

    form_.ButtonStateClick();

    // A blank birthday is skipped, so the hand-typed sign stays. A date followed by a time is
    // accepted and its date gives the sign.
    EXPECT_EQ(cell(2, 3), Sjis("手書き座"));
    EXPECT_EQ(cell(3, 3), Sjis("山羊(やぎ)座"));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(modifiedCalls_, 1);
}

TEST_F(BirthdaySettingsDialogTest, CellsTheUserDidNotEditKeepTheirBytes) {
    PersonTable table = Family();
    table.setCell(1, PersonTable::kReading, kBrokenBytes);
    table.setCell(0, PersonTable::kSign, kBrokenBytes);
    // If these bytes did survive the round trip, the test could not tell a kept cell from a
    // re-encoded one.
    ASSERT_NE(FromQString(ToQString(kBrokenBytes)), kBrokenBytes) << "fixture must not round-trip";
    form_.setTable(table);
    form_.show();

    // Tab walks the editor through the broken cell, which commits it unchanged.
    clickCell(0, 0);
    typeIntoOpenEditor("Taro");
    ASSERT_NE(editor(), nullptr);
    // The first Tab left the editor on the broken reading cell. This Tab commits that cell without
    // the user changing it, and its bytes must still survive.
    QTest::keyClick(editor(), Qt::Key_Tab);
    clickCell(2, 0);
    typeIntoOpenEditor("Hana");
    QTest::mouseClick(button("ButtonOk"), Qt::LeftButton);

    ASSERT_EQ(form_.result(), QDialog::Accepted);
    PersonTable expected = table;
    expected.setCell(1, PersonTable::kName, "Taro");
    expected.setCell(3, PersonTable::kName, "Hana");
    // Only the two typed names differ. The broken bytes in row 1 and in the title row are kept
    // exactly.
    EXPECT_EQ(form_.table(), expected);
}

TEST_F(BirthdaySettingsDialogTest, AnEditedCellIsStoredInCodePage932) {
    clickCell(0, 0);
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    // Setting the text directly and leaving with Tab stores the code-page form, which must equal
    // what Sjis gives for the same text.
    line->setText(QStringLiteral("一郎①"));
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(cell(1, 0), Sjis("一郎①"));
}

TEST_F(BirthdaySettingsDialogTest, DraggingARowMovesThePersonAndSetsModified) {
    form_.show();
    // Centres of column 1 in grid coordinates, used as press and drop points.
    auto center = [this](int row) {
        return grid()->visualRect(grid()->model()->index(row, 1)).center();
    };
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, center(2));
    // The move is built by hand so that it carries the held left button between press and release,
    // which a drag needs.
    QMouseEvent move(QEvent::MouseMove, center(0), grid()->viewport()->mapToGlobal(center(0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &move);
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, center(0));

    // Dropping grid row 2 (table row 3) on grid row 0 puts that person in table row 1 and pushes
    // the others down. The title row stays in place.
    EXPECT_EQ(cell(1, 0), Sjis("花子ちゃん"));
    EXPECT_EQ(cell(2, 0), Sjis("太郎くん"));
    EXPECT_EQ(cell(3, 0), Sjis("次郎くん"));
    EXPECT_EQ(cell(3, 3), Sjis("手書き座")) << "the whole row moves";
    EXPECT_EQ(cell(0, 0), Sjis("名前"));
    EXPECT_GT(modifiedCalls_, 0);
}

TEST(PersonGridModelTest, MovesRowsDownAndUp) {
    PersonGridModel model;
    PersonTable table;
    for (int row = 0; row < PersonTable::kRows; ++row) {
        // Each row's first cell holds its own index, so the order string shows where every row
        // went. The six-character results show kRows is 6 here.
        table.setCell(row, 0, std::string(1, static_cast<char>('0' + row)));
    }
    model.setTable(table);
    auto order = [&model] {
        std::string names;
        for (int row = 0; row < PersonTable::kRows; ++row) {
            names += model.table().cell(row, 0);
        }
        return names;
    };
    // A move takes the row out and reinserts it at the target index. Taking '1' out of "012345"
    // and inserting it at index 4 gives "023415".
    model.moveTableRow(1, 4);
    EXPECT_EQ(order(), "023415");
    // Taking the last row out of "023415" and inserting it at index 1 gives "052341".
    model.moveTableRow(5, 1);
    EXPECT_EQ(order(), "052341");
    model.moveTableRow(0, 3);  // the title row never moves
    EXPECT_EQ(order(), "052341");
}

// --- the settings command of the main window ---------------------------------------------------

class MainWindowBirthdaySettingsTest : public testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The window starts on this file, and the table it loads is kept for comparison.
        testing::WriteBytes(folder_ / "family.csv", TableFileBytes(Family()));
        main_ = &Start({(folder_ / "family.csv").string()});
        loaded_ = main_->session().StringGrid1();
    }

    // Opens the dialog through the command; `act` runs inside it and must close it.
    void runSettings(const std::function<void()>& act) {
        // RunDialogCommand runs Setting1Click and calls the lambda while the dialog is open. A
        // failed ASSERT returns from the lambda only, so act is then skipped.
        RunDialogCommand(&TForm1::Setting1Click, [&](QDialog* dialog) {
            form2_ = qobject_cast<TForm2*>(dialog);
            ASSERT_NE(form2_, nullptr);
            act();
        });
    }

    // Uses grid coordinates, one row above table rows.
    void editCell(int row, int column, const char* text) {
        ClickCell(GridOf(*form2_), row, column);
        TypeIntoOpenEditor(GridOf(*form2_), text);
    }
    void click(const char* button) {
        QTest::mouseClick(form2_->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    TForm1* main_ = nullptr;
    TForm2* form2_ = nullptr;
    PersonTable loaded_;  // the working table as compacted by the last layout
};

TEST_F(MainWindowBirthdaySettingsTest, CancelAfterEditingKeepsTheTableButSetsModified) {
    runSettings([this] {
        editCell(0, 0, "Taro");
        // The dialog holds the edit in table row 1 before Cancel throws it away.
        EXPECT_EQ(form2_->table().cell(1, 0), "Taro");
        click("BitBtn1");
    });
    // After Cancel the session keeps the loaded table, but the earlier edit's signal has still
    // marked it modified. The title keeps the file name.
    EXPECT_EQ(main_->session().StringGrid1(), loaded_);
    EXPECT_TRUE(main_->session().Modified());
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("family.csv - ルミボ"));
}

TEST_F(MainWindowBirthdaySettingsTest, OkTakesTheEditedTableBackAndRebuildsThePersons) {
    runSettings([this] {
        editCell(0, 0, "Taro");
        click("ButtonOk");
    });
    // OK returns the edited table and rebuilds the person buttons from it, as Button1's new text
    // shows. The title no longer shows the file name.
    EXPECT_EQ(main_->session().StringGrid1().cell(1, 0), "Taro");
    EXPECT_EQ(FindControl<QPushButton>(*main_, "Button1")->text(), QStringLiteral("Taro"));
    EXPECT_TRUE(main_->session().Modified());
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("ルミボ"));
}

TEST_F(MainWindowBirthdaySettingsTest, InitializeThenOkGivesTheSamplesWithoutSettingModified) {
    // The samples must differ from the loaded table, or the check below would pass without
    // Initialize doing anything.
    ASSERT_NE(loaded_, main_->session().StringGrid2());
    runSettings([this] {
        click("ButtonInitialize");
        click("ButtonOk");
    });
    PersonTable samples = main_->session().StringGrid2();
    // Compacting a copy with a do-nothing callback gives the form the session holds after OK, so
    // the two can be compared directly.
    Compact(samples, main_->session().StringGrid2(), [](const std::string&) {});
    EXPECT_EQ(main_->session().StringGrid1(), samples);
    EXPECT_EQ(main_->session().PersonCount(), 3);
    EXPECT_EQ(FindControl<QPushButton>(*main_, "Button1")->text(),
              ToQString(samples.cell(1, PersonTable::kName)));
    // Taking the samples through Initialize and OK leaves the session unmodified.
    EXPECT_FALSE(main_->session().Modified());
}

TEST_F(MainWindowBirthdaySettingsTest, TheSignTitleIsSuppliedOnlyWhenItIsBlank) {
    runSettings([this] {
        // The loaded file has a blank sign title, so the dialog opens with one supplied.
        EXPECT_EQ(form2_->table().cell(0, PersonTable::kSign), Sjis("星座"));
        EXPECT_EQ(form2_->table().cell(0, PersonTable::kName), Sjis("名前"));
        click("ButtonOk");
    });
    EXPECT_EQ(main_->session().StringGrid1().cell(0, PersonTable::kSign), Sjis("星座"));

    PersonTable titled = Family();
    titled.setCell(0, PersonTable::kSign, "Sign");
    testing::WriteBytes(folder_ / "titled.csv", TableFileBytes(titled));
    LoadPersonsFrom(folder_ / "titled.csv");
    runSettings([this] {
        // A sign title that is already set is shown unchanged, and the dialog is closed by reject
        // alone.
        EXPECT_EQ(form2_->table().cell(0, PersonTable::kSign), "Sign");
        form2_->reject();
    });
}

TEST_F(MainWindowBirthdaySettingsTest, ABadBirthdayKeepsTheDialogOpenAndNeverReachesTheTable) {
    runSettings([this] {
        editCell(1, 2, "1990/2/30");
        click("ButtonOk");
        EXPECT_TRUE(form2_->isVisible());
        editCell(1, 2, "1990/2/28");
        click("ButtonOk");
    });
    // Only the first OK showed a message. The invalid date never reached the session, which holds
    // the corrected one.
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("次郎くんの\"1990/2/30\"は正しい日付ではありません。"));
    EXPECT_EQ(main_->session().StringGrid1().cell(2, 2), "1990/2/28");
}

TEST_F(MainWindowBirthdaySettingsTest, BytesWithoutUnicodeFormSurviveEditingAndSaving) {
    PersonTable broken = Family();
    broken.setCell(2, PersonTable::kReading, kBrokenBytes);
    testing::WriteBytes(folder_ / "broken.csv", TableFileBytes(broken));
    LoadPersonsFrom(folder_ / "broken.csv");
    runSettings([this] {
        // After "Jiro" is committed, Tab opens the editor on the broken reading cell. The next
        // click moves away and commits that cell without the user changing it.
        editCell(1, 0, "Jiro");  // Tab then walks the editor into the broken cell
        editCell(2, 0, "Hana");
        click("ButtonOk");
    });
    EXPECT_EQ(main_->session().StringGrid1().cell(2, PersonTable::kReading), kBrokenBytes);
    EXPECT_EQ(main_->session().StringGrid1().cell(2, PersonTable::kName), "Jiro");

    main_->Save1Click();
    // Save1Click writes lumivo.csv in the folder. The row must hold the name, the untouched bytes
    // and the birthday, separated by commas.
    const std::string saved = ReadBytes(folder_ / "lumivo.csv");
    EXPECT_NE(saved.find("Jiro," + kBrokenBytes + ",1993/5/4"), std::string::npos) << saved;
}

// Input methods type 〜 and − as U+301C and U+2212, which the code page holds as ～ and －: the
// cell shows what is stored as soon as the edit is committed, and the file holds the same.
TEST_F(MainWindowBirthdaySettingsTest, TypedTextShowsItsStoredFormAndSavesIt) {
    runSettings([this] {
        PersonGrid* grid = GridOf(*form2_);
        // Grid row 0 is table row 1, the first person.
        ClickCell(grid, 0, PersonTable::kReading);
        CommitIntoOpenEditor(grid, QStringLiteral("1〜3−5"));
        EXPECT_EQ(ShownText(grid, 0, PersonTable::kReading), QStringLiteral("1～3－5"));
        ClickCell(grid, 1, PersonTable::kReading);
        CommitIntoOpenEditor(grid, QStringLiteral("€uro"));
        // A character with no code-page form is stored as '?', and the grid shows that stored form
        // at once.
        EXPECT_EQ(ShownText(grid, 1, PersonTable::kReading), QStringLiteral("?uro"));
        click("ButtonOk");
    });

    main_->Save1Click();
    const std::string saved = ReadBytes(folder_ / "lumivo.csv");
    // The expected bytes are split into separate literals because a hex escape would otherwise
    // take the following digit into itself.
    EXPECT_NE(saved.find(Sjis("太郎くん") + ",1\x81\x60"
                                            "3\x81\x7C"
                                            "5,"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(Sjis("次郎くん") + ",?uro,"), std::string::npos) << saved;
}

}  // namespace
}  // namespace lumivo
