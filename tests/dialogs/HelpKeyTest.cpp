#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "GuiTest.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/HelpWindow.h"

namespace quorvane::test {
namespace {

TEST(BesideRect, TakesTheSideWithMoreRoomAndStaysOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize help(640, 560);
  struct Case {
    QRect main;
    QRect expected;
  };
  const Case cases[] = {
      {{0, 0, 500, 400}, {508, 0, 640, 560}},       // room on the right
      {{700, 100, 500, 400}, {52, 100, 640, 560}},  // more room on the left
      {{300, 0, 500, 400}, {808, 0, 472, 560}},     // narrowed to the room on the right
      {{100, 0, 1000, 400}, {920, 0, 360, 560}},    // no room: readable, over the window
      {{0, 700, 500, 400}, {508, 464, 640, 560}},   // kept above the screen's bottom
      {{0, 0, 500, 400}, {508, 0, 640, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main.x());
    EXPECT_EQ(BesideRect(c.main, help, screen), c.expected);
  }
  // A screen smaller than the guide: the guide fits the screen.
  EXPECT_EQ(BesideRect({0, 0, 300, 200}, help, {0, 0, 400, 300}), QRect(40, 0, 360, 300));
}

using HelpKey = GuiTest;

// F1 in every dialog opens the guide with the dialog's own part in view; the guide takes keys
// while the dialog is open, and Esc closes it without closing the dialog.
TEST_F(HelpKey, F1InEveryDialogOpensTheGuideAtItsPart) {
  struct Case {
    QString heading;  // the heading of the guide's part for the dialog
    std::function<std::unique_ptr<QDialog>()> make;
  };
  ScriptedFileDialogs files;
  const Case cases[] = {
      {"Specify File Names (Encrypting)",
       [&] { return std::make_unique<CEncryptNamesDlg>(nullptr, files); }},
      {"Specify File Names (Decrypting)",
       [&] { return std::make_unique<CDecryptNamesDlg>(true, nullptr, files); }},
      {"Enter Encryption Password", [] { return std::make_unique<CEncryptPasswordDlg>(); }},
      {"Enter Decryption Password", [] { return std::make_unique<CDecryptPasswordDlg>(); }},
      {"Encrypted File Information", [] { return std::make_unique<CStatsDlg>(); }},
      {"Options", [] { return std::make_unique<COptionsDlg>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading.toStdString());
    const auto dialog = c.make();
    ModalScript script;
    script.Dialog(dialog->windowTitle(), [&](QWidget* w) {
      // F1 is a window shortcut: it reaches the dialog only once the dialog is the active
      // window, which a loaded display server can make it some time after it is shown.
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      PressKey(w, Qt::Key_F1);
      auto* guide = w->findChild<HelpWindow*>();
      ASSERT_NE(guide, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
      // The part's heading is in view.
      QTextBlock block = guide->document()->begin();
      while (block.isValid() && block.text() != c.heading) block = block.next();
      ASSERT_TRUE(block.isValid()) << "the guide has no such part";
      const QTextCursor found(block);
      EXPECT_TRUE(guide->viewport()->rect().contains(guide->cursorRect(found)))
          << "the part is not in view";
      EXPECT_GT(guide->verticalScrollBar()->value(), 0);
      PressKey(guide, Qt::Key_Escape);
      EXPECT_FALSE(guide->isVisible());
      EXPECT_TRUE(w->isVisible());
      QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    script.Start();
    dialog->exec();
  }
}

}  // namespace
}  // namespace quorvane::test
