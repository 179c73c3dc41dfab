// The anniversary window's text takes only text from the clipboard: Ctrl+V and a middle click
// with a clipboard that holds no text (as the X11 clipboard hands over when it is empty) leave the
// program running and the text as it was.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "session/anniversary_document.h"
#include "tests/ui/fake_dialogs.h"
#include "ui/dialogs/anniversary_window.h"

namespace lumivo::testing {
namespace {

class PasteGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_.show();
        memo_ = form_.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        ASSERT_NE(memo_, nullptr);
        memo_->setPlainText(QStringLiteral("2005/01/01 太郎くん 5,000日目"));
        memo_->setFocus();
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    void PasteBothWays() {
        QTest::keyClick(memo_, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(memo_->viewport(), Qt::MiddleButton);
    }

    FakeDialogs dialogs_;
    AnniversaryDocument document_{{}, false};
    TForm4 form_{dialogs_, document_};
    QPlainTextEdit* memo_ = nullptr;
};

TEST_F(PasteGuardTest, AClipboardWithoutTextChangesNothing) {
    const QString before = memo_->toPlainText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();  // nothing at all
    PasteBothWays();
    EXPECT_EQ(memo_->toPlainText(), before);

    auto* image = new QMimeData;  // something, but no text
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    clipboard->setMimeData(image);
    PasteBothWays();
    EXPECT_EQ(memo_->toPlainText(), before);

    clipboard->setMimeData(new QMimeData);  // an empty offer
    PasteBothWays();
    EXPECT_EQ(memo_->toPlainText(), before);
}

TEST_F(PasteGuardTest, TextOnTheClipboardIsPasted) {
    QGuiApplication::clipboard()->setText(QStringLiteral("花子"));
    memo_->moveCursor(QTextCursor::End);
    QTest::keyClick(memo_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo_->toPlainText(), QStringLiteral("2005/01/01 太郎くん 5,000日目花子"));
}

}  // namespace
}  // namespace lumivo::testing
