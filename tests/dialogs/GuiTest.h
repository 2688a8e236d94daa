#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/FileDialogs.h"
#include "support/widgets/ModalScript.h"

class QWidget;

namespace quorvane::test {

// The application object of the GUI tests, made once (offscreen unless a platform is set).
void EnsureGuiApp();

// A fixture that makes sure the application object exists.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApp(); }
};

// Records the title of every window shown while it lives, in order.
class ShownWindows : public QObject {
 public:
  ShownWindows();
  ~ShownWindows() override;
  const std::vector<std::string>& Titles() const { return m_titles; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<std::string> m_titles;
};

// Finds a control by object name; fails the test when there is none.
template <class T>
T* Child(QWidget* parent, const char* name);

// Types into a line edit as a person would (key by key), and clicks a control with the mouse.
void TypeInto(QWidget* parent, const char* editName, const QString& text);
void Click(QWidget* parent, const char* name);
void PressKey(QWidget* target, Qt::Key key);

// The object names of the controls the Tab key visits, in order, starting at first.
std::vector<std::string> TabChain(QWidget* first);

// File dialogs that answer from a queue and keep every request.
class ScriptedFileDialogs : public FileDialogs {
 public:
  ~ScriptedFileDialogs() override;
  void Answer(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
  std::optional<QString> Choose(QWidget* owner, const FileRequest& request) override;
  const std::vector<FileRequest>& Requests() const { return m_requests; }

 private:
  std::deque<std::optional<QString>> m_answers;
  std::vector<FileRequest> m_requests;
};

}  // namespace quorvane::test

#include <QWidget>

template <class T>
T* quorvane::test::Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << "no control named " << name;
  return child;
}
