// A message comes over the window as it stood when the command reached it: what the command does
// after the message is drawn only once the user has answered it.
#include <QStringList>
#include <QTest>

#include "tests/ui/main_window_fixture.h"

namespace lumivo::testing {
namespace {

// What the user sees of the main window.
struct Seen {
    QString caption;
    QStringList persons;  // the captions of the person buttons shown
    QString field;
    QString age;
    QString date;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "{" << seen.caption.toStdString() << " | " << seen.persons.join(',').toStdString()
         << " | " << seen.field.toStdString() << " | " << seen.age.toStdString() << " | "
         << seen.date.toStdString() << "}";
}

class MainWindowMessageOrderTest : public MainWindowTest {
  protected:
    static Seen See(const TForm1& form) {
        const MainWindowControls ui(form);
        Seen seen{
            form.windowTitle(), {}, ui.Edit1->text(), ui.Label3->text(), ui.SpeedButton1->text()};
        for (int i = 1; i <= 5; ++i) {
            if (ui.PersonButtons[i]->isVisibleTo(ui.Panel1)) {
                seen.persons << ui.PersonButtons[i]->text();
            }
        }
        return seen;
    }

    // Starts the window showing ゆき of persons.csv, day 1,000 picked; then records what the
    // window shows while each message is up.
    TForm1& StartWithADayShown() {
        TForm1& form = StartShown();
        LoadPersons(form, {{"ゆき", "ゆき", "1990/5/22", ""}});
        const MainWindowControls ui(form);
        ui.Button1->click();
        ui.Edit1->setText(QStringLiteral("1000"));
        QTest::keyClick(ui.Edit1, Qt::Key_Return);
        dialogs_.messages.clear();
        dialogs_.whileShown = [this, &form](const FakeDialogs::Shown&) {
            seenWhileUp_.push_back(See(form));
        };
        return form;
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const FakeDialogs::Shown& shown : dialogs_.messages) {
            texts.push_back(shown.text);
        }
        return texts;
    }

    std::vector<Seen> seenWhileUp_;
};

const QString kDay1000Age = QString::fromUtf8("日め （2才8ヵ月）は");
const QString kDay1000Date = QString::fromUtf8("1993(平成5)年2月14日(日) でした。");

// The field keeps the number typed and the day shown before stays until the message is
// answered; then the field shows the day count (and, for a number out of range, that day).
TEST_F(MainWindowMessageOrderTest, AnEntryOutOfRangeIsToldOverTheNumberTyped) {
    const struct {
        const char* typed;
        const char* message;
        Seen after;
    } cases[] = {
        {"99999",
         "日数は1～32767 の範囲で指定して下さい",
         {U("persons.csv - ルミボ"),
          {U("ゆき")},
          QStringLiteral("5,264"),
          U("日め （14才4ヵ月）は"),
          U("2004(平成16)年10月18日(月) です。")}},
        {"99999999999",
         "日数は1～32767 の数値で指定して下さい",
         {U("persons.csv - ルミボ"), {U("ゆき")}, QStringLiteral("5264"), {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TForm1& form = StartWithADayShown();
        seenWhileUp_.clear();
        const MainWindowControls ui(form);
        ui.Edit1->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(ui.Edit1, Qt::Key_Return);

        EXPECT_EQ(MessageTexts(), std::vector<std::string>{Sjis(c.message)});
        EXPECT_EQ(seenWhileUp_, (std::vector<Seen>{{U("persons.csv - ルミボ"),
                                                    {U("ゆき")},
                                                    QString::fromLatin1(c.typed),
                                                    kDay1000Age,
                                                    kDay1000Date}}));
        EXPECT_EQ(See(form), c.after);
    }
}

// A table without persons: the message comes with the buttons taken away and the old caption;
// the samples and the new caption come after it.
TEST_F(MainWindowMessageOrderTest, ATableWithoutPersonsIsToldBeforeTheSamplesAreLaidOut) {
    TForm1& form = StartWithADayShown();
    const std::filesystem::path empty = folder_ / "empty.csv";
    WriteBytes(empty, Sjis("名前,読み,誕生日,星座\r\n"));

    LoadPersonsFrom(empty);

    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{Sjis("データがありません。サンプルで設定します。")});
    ASSERT_EQ(seenWhileUp_.size(), 1u);
    EXPECT_EQ(seenWhileUp_[0].caption, U("persons.csv - ルミボ"));
    EXPECT_TRUE(seenWhileUp_[0].persons.empty());
    EXPECT_EQ(See(form).caption, U("empty.csv - ルミボ"));
    EXPECT_EQ(See(form).persons, (QStringList{U("太郎くん"), U("次郎くん"), U("花子ちゃん")}));
}

// "… に保存しました。" and "…に登録しました。" come under the caption of before the save.
TEST_F(MainWindowMessageOrderTest, ASaveIsConfirmedBeforeTheCaptionChanges) {
    const std::filesystem::path target = folder_ / "saved.csv";
    const struct {
        const char* what;
        void (TForm1::*command)();
        std::string confirmation;
        const char* captionAfter;
    } cases[] = {
        {"save as", &TForm1::SaveAs1Click, PathForMessage(target) + Sjis(" に保存しました。"),
         "saved.csv - ルミボ"},
        {"save as default", &TForm1::Save1Click,
         Sjis("次回起動時の標準設定としてLumivo.csvに登録しました。"), "ルミボ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& form = StartWithADayShown();
        dialogs_.files = {target};
        dialogs_.answers = {Answer::Yes};

        form.runCommand([&form, &c] { (form.*c.command)(); });

        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages.back().text, c.confirmation);
        EXPECT_EQ(seenWhileUp_.back().caption, U("persons.csv - ルミボ"));
        EXPECT_EQ(form.windowTitle(), U(c.captionAfter));
        seenWhileUp_.clear();
    }
}

}  // namespace
}  // namespace lumivo::testing
