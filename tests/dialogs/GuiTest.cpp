#include "GuiTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace quorvane::test {
namespace {

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// One application object for the whole test program, made before the first test and destroyed
// after the last, before the program's static objects go.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { EnsureGuiApp(); }
  void TearDown() override {
    delete s_app;
    s_app = nullptr;
  }
  static inline QApplication* s_app = nullptr;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

void EnsureGuiApp() {
  if (GuiEnvironment::s_app) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tests drive Qt's own file chooser, also on a real X server.
  qputenv(kQtFileDialogVariable, "1");
  static int argc = 1;
  static char name[] = "test_dialogs";
  static char* argv[] = {name, nullptr};
  GuiEnvironment::s_app = new QApplication(argc, argv);
  // A fixed font, so that the layout does not depend on the machine's desktop settings.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

ShownWindows::ShownWindows() {
  qApp->installEventFilter(this);
}

ShownWindows::~ShownWindows() {
  qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) m_titles.push_back(Utf8(widget->windowTitle()));
  }
  return false;
}

void TypeInto(QWidget* parent, const char* editName, const QString& text) {
  auto* edit = Child<QLineEdit>(parent, editName);
  if (!edit) return;
  for (const QChar ch : text) {
    // Key events that carry the character, as a keyboard layout delivers them; this also
    // covers characters outside ASCII.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
}

void Click(QWidget* parent, const char* name) {
  if (auto* control = Child<QWidget>(parent, name)) QTest::mouseClick(control, Qt::LeftButton);
}

void PressKey(QWidget* target, Qt::Key key) {
  QWidget* receiver = target->focusWidget() ? target->focusWidget() : target;
  QTest::keyClick(receiver, key);
}

std::vector<std::string> TabChain(QWidget* first) {
  std::vector<std::string> names;
  QWidget* widget = first;
  do {
    if (widget->focusPolicy() & Qt::TabFocus) names.push_back(Utf8(widget->objectName()));
    widget = widget->nextInFocusChain();
  } while (widget && widget != first && names.size() < 50);
  return names;
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
  EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " file dialog answers left unused";
}

std::optional<QString> ScriptedFileDialogs::Choose(QWidget*, const FileRequest& request) {
  m_requests.push_back(request);
  if (m_answers.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << Utf8(request.title);
    return std::nullopt;
  }
  const bool chosen = m_answers.front().has_value();
  const QString path = chosen ? *m_answers.front() : QString();
  m_answers.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

}  // namespace quorvane::test
