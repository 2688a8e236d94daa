#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "GuiTest.h"
#include "dialogs/FileDialogs.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

using PlatformFileDialog = GuiTest;

bool IsFileDialog(QWidget* w) {
  return qobject_cast<QFileDialog*>(w) != nullptr;
}

// A question of the file dialog itself, captioned with its title.
std::function<bool(QWidget*)> IsQuestion(const QString& title) {
  return [title](QWidget* w) {
    return qobject_cast<QMessageBox*>(w) != nullptr && w->windowTitle() == title;
  };
}

void Press(QWidget* box, QMessageBox::StandardButton button) {
  auto* question = qobject_cast<QMessageBox*>(box);
  ASSERT_NE(question, nullptr);
  QTest::mouseClick(question->button(button), Qt::LeftButton);
}

// Types name into Qt's chooser and accepts it. The chooser selects its initial file in its list
// once it has read the folder, whenever that is, and a selection outweighs the typed name; so the
// selection is cleared first, as typing a name that matches no file does, all within one turn of
// the event loop so that nothing can come between.
void ChooseName(QWidget* w, const QString& name) {
  Child<QListView>(w, "listView")->selectionModel()->clearSelection();
  auto* edit = Child<QLineEdit>(w, "fileNameEdit");
  edit->setText(name);
  auto* box = Child<QDialogButtonBox>(w, "buttonBox");
  QPushButton* accept = box->button(QDialogButtonBox::Save);
  if (!accept) accept = box->button(QDialogButtonBox::Open);
  ASSERT_NE(accept, nullptr);
  QTest::mouseClick(accept, Qt::LeftButton);
}

// The names the dialog lists. Qt's chooser reads its folder in the background and fills the
// list as the names come, so this waits (a few seconds at most) until the list is the expected
// one, and then gives what is listed, for the caller to compare.
QStringList ListedNames(QWidget* w, const QStringList& expected) {
  auto* view = Child<QListView>(w, "listView");
  QStringList names;
  QElapsedTimer waited;
  waited.start();
  do {
    QTest::qWait(10);
    names.clear();
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
  } while (names != expected && waited.elapsed() < 5000);
  return names;
}

TEST(QtOwnFileDialog, IsUsedWithoutADesktopOrWhenAsked) {
  struct Case {
    const char* platform;
    QByteArray variable;
    bool qtOwn;
  };
  const Case cases[] = {
      {"offscreen", "", true}, {"minimal", "", true}, {"xcb", "", false},
      {"wayland", "", false},  {"xcb", "1", true},    {"xcb", "0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtOwnFileDialogWanted(QString::fromLatin1(c.platform), c.variable), c.qtOwn)
        << c.platform << " with \"" << c.variable.constData() << "\"";
}

TEST(CaseFreeFilters, EveryLetterOfThePatternsMatchesEitherCase) {
  EXPECT_EQ(CaseFreeFilters(CryptFilesFilters()),
            QStringList({"Crypt Files (*.crp) (*.[cC][rR][pP])", "All Files (*) (*)"}));
  EXPECT_EQ(CaseFreeFilters({"Texts (*.txt *.md)", "plain"}),
            QStringList({"Texts (*.txt *.md) (*.[tT][xX][tT] *.[mM][dD])", "plain"}));
  // The pattern is the last parenthesis; the name before it keeps its letters.
  EXPECT_EQ(CaseFreeFilters({"Crypts (old) (*.crp)"}),
            QStringList({"Crypts (old) (*.crp) (*.[cC][rR][pP])"}));
}

TEST_F(PlatformFileDialog, CryptFilterListsCryptsInAnyCase) {
  TempDir dir;
  for (const char* name : {"a.crp", "b.CRP", "c.Crp", "d.txt", "crp"})
    WriteFileBytes(dir / name, "x");
  FileRequest request;
  request.title = QStringLiteral("Select Encrypted File To Get Statistics For");
  request.filters = CryptFilesFilters();
  request.initialName = QString::fromStdString(dir / "a.crp");
  ModalScript script;
  script.Window(
      IsFileDialog,
      [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), request.title);
        EXPECT_TRUE(qobject_cast<QFileDialog*>(w)->testOption(QFileDialog::DontUseNativeDialog))
            << "tests drive Qt's own chooser";
        const QStringList crypts = {"a.crp", "b.CRP", "c.Crp"};
        EXPECT_EQ(ListedNames(w, crypts), crypts);
        // The filters read as they are written, not as the patterns they match with.
        const auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->itemText(0), "Crypt Files (*.crp)");
        EXPECT_EQ(types->itemText(1), "All Files (*)");
        ChooseName(w, "b.CRP");
      },
      "file dialog");
  script.Start();
  EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request), QString::fromStdString(dir / "b.CRP"));
}

TEST_F(PlatformFileDialog, AllFilesListsNamesWithoutADotAndOpenWantsAnExistingFile) {
  TempDir dir;
  for (const char* name : {"README", "a.txt"}) WriteFileBytes(dir / name, "x");
  FileRequest request;
  request.title = QStringLiteral("Select File To Be Encrypted");
  request.filters = AllFilesFilters();
  request.initialName = QString::fromStdString(dir / "README");
  ModalScript script;
  script.Window(
      IsFileDialog,
      [&](QWidget* w) {
        const QStringList all = {"README", "a.txt"};
        EXPECT_EQ(ListedNames(w, all), all);
        EXPECT_EQ(qobject_cast<QFileDialog*>(w)->fileMode(), QFileDialog::ExistingFile);
        qobject_cast<QDialog*>(w)->reject();
      },
      "file dialog");
  script.Start();
  EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request), std::nullopt);
}

TEST_F(PlatformFileDialog, SaveAsksBeforeReplacingButNotBeforeCreating) {
  TempDir dir;
  WriteFileBytes(dir / "old.crp", "x");
  FileRequest request;
  request.kind = FileRequest::Kind::Save;
  request.title = QStringLiteral("Select Name To Use For Encrypted File");
  request.filters = CryptFilesFilters();
  request.initialName = QString::fromStdString(dir / "old.crp");

  // An existing file: the chooser asks to replace it; No goes back to the chooser.
  ModalScript replace;
  replace
      .Window(
          IsFileDialog, [](QWidget* w) { ChooseName(w, "old.crp"); }, "file dialog")
      .Window(
          IsQuestion(request.title), [](QWidget* w) { Press(w, QMessageBox::No); },
          "replace question")
      .Window(
          IsFileDialog, [](QWidget* w) { ChooseName(w, "old.crp"); }, "file dialog again")
      .Window(
          IsQuestion(request.title), [](QWidget* w) { Press(w, QMessageBox::Yes); },
          "replace question again");
  replace.Start();
  EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request),
            QString::fromStdString(dir / "old.crp"));
  EXPECT_TRUE(replace.Done());

  // A new file: taken at once, with no question (any other window fails the script).
  ModalScript create;
  create.Window(
      IsFileDialog, [](QWidget* w) { ChooseName(w, "new.crp"); }, "file dialog");
  create.Start();
  EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request),
            QString::fromStdString(dir / "new.crp"));
  EXPECT_FALSE(FileExists(dir / "new.crp")) << "the dialog only chooses a name";
}

// Qt's chooser saves its history and last folder in the QtProject settings of the user; the
// program's choices must not stay there, and what other programs saved must survive.
class ChooserState : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(m_config.Path()));
  }
  void TearDown() override {
    // Back to the user's folder as the environment gives it.
    const QString home = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                             ? QDir::homePath() + QStringLiteral("/.config")
                             : qEnvironmentVariable("XDG_CONFIG_HOME");
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, home);
  }
  std::string ConfFile() const { return m_config / "QtProject.conf"; }

  // Opens the chooser in folder and chooses file there.
  void ChooseIn(const TempDir& folder, const char* file) {
    WriteFileBytes(folder / file, "x");
    FileRequest request;
    request.title = QStringLiteral("Select File To Be Encrypted");
    request.filters = AllFilesFilters();
    request.initialName = QString::fromStdString(folder / file);
    ModalScript script;
    script.Window(
        IsFileDialog, [file](QWidget* w) { ChooseName(w, file); }, "file dialog");
    script.Start();
    EXPECT_EQ(PlatformFileDialogs().Choose(nullptr, request),
              QString::fromStdString(folder / file));
  }

  TempDir m_config;
};

TEST_F(ChooserState, AbsentSettingsStayAbsent) {
  TempDir folder;
  ChooseIn(folder, "secret-plans.txt");
  EXPECT_FALSE(FileExists(ConfFile()));
}

TEST_F(ChooserState, OtherProgramsStateIsKeptAndOursIsNotAdded) {
  const std::string before =
      "[FileDialog]\nhistory=file:///home/u/other\nlastVisited=file:///home/u/other\n\n"
      "[Other]\nkey=value\n";
  WriteFileBytes(ConfFile(), before);
  TempDir folder;
  ChooseIn(folder, "secret-plans.txt");
  const std::string after = ReadFileBytes(ConfFile());
  EXPECT_EQ(after.find(folder.Path()), std::string::npos) << after;
  QSettings settings(QString::fromStdString(ConfFile()), QSettings::IniFormat);
  EXPECT_EQ(settings.value("FileDialog/history").toString().toStdString(), "file:///home/u/other");
  EXPECT_EQ(settings.value("FileDialog/lastVisited").toString().toStdString(),
            "file:///home/u/other");
  EXPECT_EQ(settings.value("Other/key").toString().toStdString(), "value");
}

}  // namespace
}  // namespace quorvane::test
