/*
 * Runs a queue of expected modal windows. The builder methods append steps, Start launches a 5 ms
 * polling timer, and Poll matches the active modal widget against the front step only, then queues
 * that step's act on the window's event loop. m_pending and m_acting stop one window from being
 * matched twice while its act is queued or running. GiveUp and the destructor record failures and
 * close leftover modal windows so every exec() can return.
 */
#include "support/widgets/ModalScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace quorvane::test {
namespace {

constexpr int kPollMilliseconds = 5;

// Converting to UTF-8 std::string lets gtest messages and recorded lines compare with plain
// literals.
std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

std::string IconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical:
      return "critical";
    case QMessageBox::Warning:
      return "warning";
    case QMessageBox::Information:
      return "information";
    case QMessageBox::Question:
      return "question";
    default:
      return "other";
  }
}

std::string Describe(QWidget* window) {
  if (!window) return "no modal window";
  if (auto* box = qobject_cast<QMessageBox*>(window)) return "message box: " + Utf8(box->text());
  return "window: " + Utf8(window->windowTitle());
}

}  // namespace

void CloseModal(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
    // The extra hide covers a dialog that is still visible after reject.
    if (dialog->isVisible()) dialog->hide();
  } else {
    window->close();
  }
}

ModalScript::ModalScript(std::chrono::milliseconds patience) : m_patience(patience) {
  m_timer.setInterval(kPollMilliseconds);
  // The timer is only configured here. Start begins the polling, so steps can be queued first.
  QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
}

ModalScript::~ModalScript() {
  m_timer.stop();
  for (const Step& step : m_steps) ADD_FAILURE() << "modal window never came: " << step.what;
  // m_sinceLastAct is valid only after Start, so a script that was never started does not blame a
  // window it never drove.
  if (QWidget* left = QApplication::activeModalWidget(); left && m_sinceLastAct.isValid()) {
    ADD_FAILURE() << "modal window left open after the script (" << Describe(left) << ")";
    CloseModal(left);
  }
}

ModalScript& ModalScript::Dialog(const QString& title, Act act) {
  m_steps.push_back({[title](QWidget* window) {
                       // Message boxes are excluded so a dialog step cannot take a message box
                       // that shares the title.
                       return !qobject_cast<QMessageBox*>(window) && window->windowTitle() == title;
                     },
                     std::move(act), "dialog " + Utf8(title)});
  return *this;
}

ModalScript& ModalScript::Window(std::function<bool(QWidget*)> match, Act act, std::string what) {
  m_steps.push_back({std::move(match), std::move(act), std::move(what)});
  return *this;
}

ModalScript& ModalScript::Message(QMessageBox::StandardButton button) {
  return MessageThen([button](QMessageBox* box) {
    QAbstractButton* target = box->button(button);
    // A missing button fails the check, but the box is still rejected so its modal loop ends.
    EXPECT_NE(target, nullptr) << "message box has no such button";
    if (target) {
      QTest::mouseClick(target, Qt::LeftButton);
    } else {
      box->reject();
    }
  });
}

ModalScript& ModalScript::MessageThen(std::function<void(QMessageBox*)> act) {
  m_steps.push_back({[](QWidget* window) { return qobject_cast<QMessageBox*>(window) != nullptr; },
                     [this, act = std::move(act)](QWidget* window) {
                       auto* box = qobject_cast<QMessageBox*>(window);
                       EXPECT_EQ(Utf8(box->windowTitle()), "Quorvane 1.0");
                       m_messages.push_back(IconName(box->icon()) + ": " + Utf8(box->text()));
                       act(box);
                     },
                     "message box"});
  return *this;
}

void ModalScript::Start() {
  m_sinceLastAct.start();
  m_timer.start();
}

void ModalScript::GiveUp(QWidget* active, const std::string& why) {
  ADD_FAILURE() << why << " (" << Describe(active) << ")";
  // Clearing the steps stops later polls from acting or failing again. The queued closer runs
  // after this callback and keeps closing the active modal window, innermost first, until none is
  // left.
  m_steps.clear();
  // Close every modal window so the test can end.
  QTimer::singleShot(0, [] {
    while (QWidget* window = QApplication::activeModalWidget()) CloseModal(window);
  });
}

void ModalScript::Poll() {
  // While an act is queued, the same window is still active and would match the next step as well.
  if (m_pending) return;
  QWidget* active = QApplication::activeModalWidget();
  if (active && active == m_acting) return;  // its act is still running (waiting, typing)
  if (m_steps.empty()) {
    // With no steps left, an open window is tolerated for up to the patience after the last act,
    // giving the code under test time to close it.
    if (active && m_sinceLastAct.elapsed() > m_patience.count())
      GiveUp(active, "modal window left open after the last step");
    return;
  }
  if (active && m_steps.front().match(active)) {
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_pending = true;
    // The QPointer becomes null if the window is destroyed before the queued call runs, and the
    // act is then skipped.
    QPointer<QWidget> target(active);
    // Run the act from the event loop, not from this timer, so that a modal window it opens
    // does not block the polling.
    QMetaObject::invokeMethod(
        active,
        [this, target, act = std::move(step.act)] {
          m_pending = false;
          m_sinceLastAct.restart();
          if (!target) return;
          // Saving and restoring m_acting handles nesting. When an act opens another modal window
          // and a later step's act runs inside it, the outer window is marked as acting again once
          // that inner act returns.
          const QPointer<QWidget> outer = m_acting;
          m_acting = target;
          act(target);
          m_acting = outer;
        },
        Qt::QueuedConnection);
    return;
  }
  // With the default 5000 ms, a front step whose window has not become active 5 s after the
  // previous act, or after Start, fails with "expected <what>".
  if (m_sinceLastAct.elapsed() > m_patience.count())
    GiveUp(active, "expected " + m_steps.front().what);
}

}  // namespace quorvane::test
