/*
 * Tests COptionsDlg: its caption and controls, the seven integer flags of AppOptions shown as
 * check boxes and read back, and the encryption method, which is picked from a list that is always
 * shown or typed into an edit limited to 80 characters, with a note under the list that follows
 * the method. kFlags ties each flag field to its box name and text so that a test can loop over
 * all of them. RunWithOk puts options into the dialog with SetOptions, lets a callback inspect or
 * change the open window, presses OK and returns Options().
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "GuiTest.h"
#include "dialogs/COptionsDlg.h"

namespace quorvane::test {
namespace {

const QString kTitle = QStringLiteral("Select Encryption and Decryption Options");

using OptionsDialog = GuiTest;

// The pointer to member lets the same table both read and write any int flag of AppOptions.
struct FlagControl {
  int AppOptions::*field;
  const char* box;
  const char* text;
};

const FlagControl kFlags[] = {
    {&AppOptions::AllowNewDecryptionName, "check1007",
     "Allow Decryption To File With Different Name Than Original"},
    {&AppOptions::AlwaysAskOptions, "check1000",
     "Bring up this dialog every time you Encrypt or Decrypt a file"},
    {&AppOptions::AlwaysShowStats, "check1008", "Show Stats When Complete"},
    {&AppOptions::DeleteCryptAfterDecryption, "check1006", "Delete Encrypted File When Done"},
    {&AppOptions::ForceCryptToHaveCRPExtention, "check1005", "Force .CRP Extention"},
    {&AppOptions::MarkCryptAsHiddenFile, "check1004", "Mark Encrypted File as Hidden"},
    {&AppOptions::WipeandDeleteOriginalFile, "check1003", "Wipe and Delete Original File"},
};

// Sets only the flags that kFlags lists; every other field keeps its AppOptions default.
AppOptions AllFlags(int value) {
  AppOptions options;
  for (const FlagControl& flag : kFlags) options.*flag.field = value;
  return options;
}

// Opens the dialog over options, lets check look at it, and closes it with OK.
AppOptions RunWithOk(const AppOptions& options, std::function<void(QWidget*)> check = {}) {
  COptionsDlg dialog;
  dialog.SetOptions(options);
  ModalScript script;
  script.Dialog(kTitle, [&](QWidget* w) {
    // check may be empty, in which case the dialog is just confirmed with OK.
    if (check) check(w);
    Click(w, "IDOK");
  });
  script.Start();
  // The result is still returned when exec() is not Accepted, so the callers' comparisons report
  // too.
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  return dialog.Options();
}

TEST_F(OptionsDialog, ShowsItsTemplateAndTheDefaults) {
  RunWithOk(AppOptions{}, [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), kTitle);
    EXPECT_TRUE(Child<QPushButton>(w, "IDOK")->isDefault());
    EXPECT_EQ(Child<QPushButton>(w, "IDCANCEL")->text(), "Cancel");
    auto* list = Child<QListWidget>(w, "combo1002list");
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    // Strong heads the list, so that it is seen without scrolling; then the classic four.
    EXPECT_EQ(items, QStringList({"Strong", "Quick", "Secure", "Maximum", "Trashed (See Help)"}));
    EXPECT_TRUE(list->item(0)->toolTip().startsWith("Recommended"));
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(list->isVisible());  // the list is always shown
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(0))));
    // A new user's profile: Strong is selected.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Child<QLineEdit>(w, "combo1002edit")->text(), "Strong");
    EXPECT_EQ(Child<QLabel>(w, "methodNote")->text(),
              "Strong protects the file: only its password opens it.");
    // The same 80-character limit is what OK enforces in the refusal test at the end.
    EXPECT_EQ(Child<QLineEdit>(w, "combo1002edit")->maxLength(), 80);
    for (const FlagControl& flag : kFlags) {
      auto* box = Child<QCheckBox>(w, flag.box);
      EXPECT_EQ(box->text(), flag.text);
      // For default AppOptions, only the delete-when-done and show-stats boxes start checked.
      const bool onByDefault =
          flag.box == std::string("check1006") || flag.box == std::string("check1008");
      EXPECT_EQ(box->isChecked(), onByDefault) << flag.box;
    }
    // The list is not in the tab chain; the Up and Down keys in the method edit move its selection
    // instead.
    const std::vector<std::string> tabs = {"IDOK",      "IDCANCEL",  "check1000", "combo1002edit",
                                           "check1003", "check1004", "check1005", "check1006",
                                           "check1007", "check1008"};
    EXPECT_EQ(TabChain(Child<QWidget>(w, "IDOK")), tabs);
  });
}

TEST_F(OptionsDialog, EachFlagHasItsOwnBoxBothWays) {
  for (const FlagControl& flag : kFlags) {
    SCOPED_TRACE(flag.box);
    AppOptions options = AllFlags(0);
    options.*flag.field = 1;
    // Shown: only its box is checked. Taken back: clicking it clears only that field.
    const AppOptions result = RunWithOk(options, [&](QWidget* w) {
      for (const FlagControl& other : kFlags)
        EXPECT_EQ(Child<QCheckBox>(w, other.box)->isChecked(), other.box == flag.box) << other.box;
      Click(w, flag.box);
    });
    // Clicking the one checked box must leave all flags at zero; a box tied to the wrong field
    // would leave two fields differing from AllFlags(0).
    EXPECT_EQ(result, AllFlags(0));
  }
}

TEST_F(OptionsDialog, FlagValuesMapToTwoStates) {
  struct Case {
    int stored;
    bool checked;
    int afterOk;
  };
  // Stored 1 and 2 are shown checked and come back as 1; 0, 5 and -1 are shown unchecked and come
  // back as 0, so in these cases OK writes only 0 or 1.
  const Case cases[] = {{0, false, 0}, {1, true, 1}, {2, true, 1}, {5, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const AppOptions result = RunWithOk(AllFlags(c.stored), [&](QWidget* w) {
      for (const FlagControl& flag : kFlags)
        EXPECT_EQ(Child<QCheckBox>(w, flag.box)->isChecked(), c.checked) << flag.box;
    });
    EXPECT_EQ(result, AllFlags(c.afterOk));
  }
}

TEST_F(OptionsDialog, TheMethodTextSelectsTheFirstItemItBegins) {
  struct Case {
    std::string stored;
    int selected;
    QString shown;
    std::string afterOk;
  };
  // Case does not matter, and the first item that begins with the stored text is selected and
  // replaces it, so "max" gives Maximum at row 3; "Trash it all" and "Blowfish" begin no item, so
  // nothing is selected and the text is kept as stored.
  const Case cases[] = {
      {"Secure", 2, "Secure", "Secure"},
      {"max", 3, "Maximum", "Maximum"},
      {"qUIcK", 1, "Quick", "Quick"},
      {"TRASHED (see help)", 4, "Trashed (See Help)", "Trashed (See Help)"},
      {"Trash it all", -1, "Trash it all", "Trash it all"},
      {"strong", 0, "Strong", "Strong"},
      {"Blowfish", -1, "Blowfish", "Blowfish"},
      {"", 0, "Strong", "Strong"},  // every item begins with the empty text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    AppOptions options;
    options.EncryptionMethod = c.stored;
    const AppOptions result = RunWithOk(options, [&](QWidget* w) {
      auto* list = Child<QListWidget>(w, "combo1002list");
      // With no match there is no selection, so currentRow is compared only when a row is
      // expected.
      EXPECT_EQ(list->selectedItems().size(), c.selected < 0 ? 0 : 1);
      if (c.selected >= 0) {
        EXPECT_EQ(list->currentRow(), c.selected);
      }
      EXPECT_EQ(Child<QLineEdit>(w, "combo1002edit")->text(), c.shown);
    });
    EXPECT_EQ(result.EncryptionMethod, c.afterOk);
  }
}

TEST_F(OptionsDialog, ChoosingAndTypingAMethod) {
  AppOptions chosen = RunWithOk(AppOptions{}, [](QWidget* w) {
    auto* list = Child<QListWidget>(w, "combo1002list");
    // The click lands on the centre of row 2's rectangle inside the viewport, so it goes through
    // the list as a user's click would; row 2 is Secure.
    const QRect row = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  });
  EXPECT_EQ(chosen.EncryptionMethod, "Secure");

  AppOptions typed = RunWithOk(AppOptions{}, [](QWidget* w) {
    auto* edit = Child<QLineEdit>(w, "combo1002edit");
    // The field starts with Strong, so it is emptied first and the method is taken from the field
    // alone.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeInto(w, "combo1002edit", "My Trash");
  });
  EXPECT_EQ(typed.EncryptionMethod, "My Trash");

  // Up and Down in the field walk the list, as in a combo box whose list is always shown.
  AppOptions walked = RunWithOk(AppOptions{}, [](QWidget* w) {
    auto* edit = Child<QLineEdit>(w, "combo1002edit");
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    // From row 0, three Downs reach row 3 and the fourth reaches row 4, the last; the Up then
    // moves back to row 3, Maximum.
    QTest::keyClick(edit, Qt::Key_Down);  // stays on the last item
    EXPECT_EQ(Child<QListWidget>(w, "combo1002list")->currentRow(), 4);
    QTest::keyClick(edit, Qt::Key_Up);
  });
  EXPECT_EQ(walked.EncryptionMethod, "Maximum");
}

// The line under the list follows the method in the field, chosen or typed: a classic method
// does not protect the file, Strong does, and a text that names no method gives Strong.
TEST_F(OptionsDialog, TheNoteUnderTheListFollowsTheMethod) {
  AppOptions options;
  options.EncryptionMethod = "Secure";
  RunWithOk(options, [](QWidget* w) {
    auto* note = Child<QLabel>(w, "methodNote");
    auto* list = Child<QListWidget>(w, "combo1002list");
    const auto choose = [list](int row) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->item(row)).center());
    };
    EXPECT_EQ(note->text(),
              "Secure does not protect the file: anyone who knows the format can read it.");
    choose(0);
    EXPECT_EQ(note->text(), "Strong protects the file: only its password opens it.");
    choose(4);
    EXPECT_EQ(note->text(),
              "Trashed does not protect the file: anyone who knows the format can read it.");
    auto* edit = Child<QLineEdit>(w, "combo1002edit");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeInto(w, "combo1002edit", "Blowfish");
    EXPECT_EQ(note->text(), "No method has this name: Strong is used, which protects the file.");
    // The note has to stay outside the list's parent, so a layout that lets the two overlap fails
    // here.
    EXPECT_FALSE(note->geometry().intersects(list->parentWidget()->geometry()))
        << "the note covers the list";
  });
}

TEST_F(OptionsDialog, AMethodTextOverEightyCharactersIsRefused) {
  AppOptions options = AllFlags(1);
  options.EncryptionMethod = std::string(81, 'z');
  COptionsDlg dialog;
  dialog.SetOptions(options);
  ModalScript script;
  // OK with 81 characters gives one warning and keeps the dialog open with the focus on the edit;
  // the second step removes one character, and OK then accepts 80.
  script.Dialog(kTitle, [](QWidget* w) { Click(w, "IDOK"); })
      .Message()
      .Dialog(kTitle, [](QWidget* w) {
        auto* edit = Child<QLineEdit>(w, "combo1002edit");
        EXPECT_EQ(w->focusWidget(), edit);
        EXPECT_EQ(edit->text().size(), 81);  // everything as the user left it
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        Click(w, "IDOK");
      });
  script.Start();
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>{"warning: Please enter no more than 80 characters."});
  // The accepted text is read from the dialog's own EncryptionMethod member: 81 z's less the one
  // removed.
  EXPECT_EQ(dialog.EncryptionMethod, std::string(80, 'z'));
}

}  // namespace
}  // namespace quorvane::test
