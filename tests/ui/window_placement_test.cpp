// Where windows go and what Qt's own parts of them say: the stored outer width, messages centred
// on the screen, dialogs kept on it, Qt's texts in Japanese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/qt/user_dialogs.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/settings_file.h"

namespace lumivo {
namespace {

QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Waits (processing events) until the condition holds, for up to 30 s.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) {
        QTest::qWait(10);
    }
    return condition();
}

// Runs `look` on the next modal window once it shows, then closes it with its escape button.
void WhenModalShows(const std::function<void(QWidget*)>& look) {
    auto* poller = new QTimer;
    QObject::connect(poller, &QTimer::timeout, [poller, look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        poller->stop();
        poller->deleteLater();
        look(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    poller->start(10);
}

class WindowPlacementTest : public testing::MainWindowTest {
  protected:
    // Starts, shows and closes the main window as a run of the program does.
    QRect RunOnce() {
        TForm1& form = StartShown();
        EXPECT_TRUE(Eventually([&form] { return form.frameGeometry() != form.geometry(); }));
        QCoreApplication::processEvents();
        const QRect outer = form.frameGeometry();
        QCloseEvent close;
        QCoreApplication::sendEvent(&form, &close);
        EXPECT_TRUE(close.isAccepted());
        form_.reset();
        return outer;
    }
};

TEST_F(WindowPlacementTest, ThreeStartsKeepTheOuterWidthAndPosition) {
    testing::WriteBytes(folder_.path() / "lumivo.ini",
                        "[POSITION]\r\nTop=20\r\nLeft=30\r\nWidth=450\r\n");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        const QRect outer = RunOnce();
        EXPECT_EQ(outer.topLeft(), QPoint(30, 20));
        EXPECT_EQ(outer.width(), 450);
        EXPECT_NE(testing::ReadBytes(folder_.path() / "lumivo.ini")
                      .find("Top=20\r\nLeft=30\r\nWidth=450\r\n"),
                  std::string::npos);
    }
}

TEST_F(WindowPlacementTest, MessagesAreCentredOnTheScreenInJapanese) {
    TForm1& form = StartShown();
    form.move(ScreenArea().topLeft());
    QStringList buttons;
    QRect frame;
    WhenModalShows([&](QWidget* box) {
        frame = box->frameGeometry();
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            buttons << button->text();
        }
    });
    SystemDialogs().showMessage(&form, Sjis("保存しますか？"), ApplicationTitle(),
                                MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_LE(std::abs(frame.center().x() - ScreenArea().center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - ScreenArea().center().y()), 1);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({U("いいえ(&N)"), U("はい(&Y)")}));
}

TEST_F(WindowPlacementTest, FileDialogsSpeakJapanese) {
    QFileDialog dialog(nullptr, QString(), folder_.path().c_str());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (QAbstractButton* button : dialog.findChildren<QDialogButtonBox*>().first()->buttons()) {
        texts << button->text();
    }
    dialog.hide();
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(U("ファイル名"))) << all.toStdString();
    for (const char* english : {"Look in", "File name", "Save", "Cancel"}) {
        EXPECT_FALSE(all.contains(QLatin1String(english))) << all.toStdString();
    }
}

TEST_F(WindowPlacementTest, ADialogOverAWindowAtTheScreensEdgeStaysOnTheScreen) {
    TForm1& form = StartShown();
    // Whole on the screen in its bottom-right corner; the wider dialog centred over it would
    // reach past the right edge.
    form.move(ScreenArea().bottomRight() -
              QPoint(form.frameGeometry().width(), form.frameGeometry().height()) + QPoint(1, 1));
    QRect frame;
    RunDialogCommand(&TForm1::Setting1Click, [&](QDialog* form2) {
        frame = form2->frameGeometry();
        form2->reject();
    });
    EXPECT_TRUE(ScreenArea().contains(frame)) << frame.x() << "," << frame.y();
}

TEST_F(WindowPlacementTest, TheAnniversaryWindowsDesignSizeIsItsOuterSize) {
    StartShown();
    QSize outer;
    RunDialogCommand(&TForm1::Event1Click, [&](QDialog* form4) {
        outer = form4->frameGeometry().size();
        form4->close();
    });
    EXPECT_EQ(outer, QSize(360, 442));
}

}  // namespace
}  // namespace lumivo
