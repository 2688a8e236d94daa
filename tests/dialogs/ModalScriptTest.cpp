// The driver of modal windows fails a test on every window it did not expect, so that the
// tests that use it cannot pass by accident.
#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QMessageBox>
#include <chrono>
#include <functional>

#include "GuiTest.h"

namespace quorvane::test {
namespace {

using namespace std::chrono_literals;

using ModalScriptTest = GuiTest;

// Runs a warning box with one OK button through exec() and returns exec()'s result, so the caller
// stays blocked until a Message step of the running script closes it; the tests then find the box
// recorded as "warning: " followed by the text.
int ShowMessage(const char* text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvane 1.0"), QString::fromLatin1(text),
                  QMessageBox::Ok);
  return box.exec();
}

TEST_F(ModalScriptTest, FollowsItsStepsAndRecordsTheMessages) {
  ModalScript script;
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Names"));
  // The message the dialog's act opens is the next step's, while the act waits for it.
  script
      .Dialog("Names",
              [](QWidget* window) {
                ShowMessage("inner");
                CloseModal(window);
              })
      .Message();
  script.Start();
  // The act closes the dialog with CloseModal only after its inner message box has been closed;
  // this ends exec() without accepting it, so the result is Rejected.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // Done() is checked as well, so that a script with a step it never reached would fail here.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"warning: inner"});
}

// EXPECT_NONFATAL_FAILURE passes only when the run reports a non-fatal failure whose message
// contains the given text, so each case shows that the script itself reports the unexpected
// window.
TEST_F(ModalScriptTest, FailsOnAWindowItDidNotExpect) {
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* failure;
  };
  const Case cases[] = {
      {"a step whose window never came",
       [] {
         ModalScript script(100ms);
         script.Dialog("Names", CloseModal);
         // No window opens at all, so the only failure must come from the script when it ends with
         // its Dialog step still waiting.
         script.Start();
       },
       "modal window never came: dialog Names"},
      {"another window where a step waits",
       [] {
         ModalScript script(100ms);
         script.Dialog("Names", CloseModal);
         script.Start();
         // A message box comes where the step waits for the dialog titled Names; the expected
         // failure names both the awaited dialog and the window that came.
         ShowMessage("surprise");
       },
       "expected dialog Names (message box: surprise)"},
      {"a window after the last step",
       [] {
         ModalScript script(100ms);
         script.Start();
         // The script has no steps, so the first modal window is already one too many.
         ShowMessage("late");
       },
       "modal window left open after the last step (message box: late)"},
      {"a window still open when the script ends",
       [] {
         QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvane 1.0"),
                         QStringLiteral("open"), QMessageBox::Ok);
         box.setWindowModality(Qt::ApplicationModal);
         ModalScript script;
         script.Start();
         // show() does not block, so the box is still open when the script goes out of scope at
         // the end of the lambda; ApplicationModal makes it a modal window even without exec().
         box.show();
       },
       "modal window left open after the script (message box: open)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NONFATAL_FAILURE(c.run(), c.failure);
  }
}

}  // namespace
}  // namespace quorvane::test
