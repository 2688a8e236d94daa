/*
 * Drives QtDesktop against real Qt dialogs and message boxes, all parented to a shown 800x600 main
 * widget. A ModalScript is armed before each call that opens a modal window. It answers the
 * expected dialogs and boxes in order by typing and clicking, and records each message box as an
 * "icon: text" string for the test to compare afterwards. File pickers are replaced by
 * ScriptedFileDialogs, which hands back its queued answers in order and keeps the requests it
 * received. The later tests run whole OnFileEncrypt and OnFileDecrypt commands on temporary files
 * and check both the bytes on disk and the windows that appeared.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "GuiTest.h"
#include "app/QtDesktop.h"
#include "dialogs/CProgressDlg.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "support/CryptBytes.h"
#include "support/ScriptedDesktop.h"
#include "support/StrongParameters.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// Fixture that gives every test a visible parent window for the desktop's dialogs, plus the
// scripted file pickers each QtDesktop is built with.
class QtDesktopTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The base SetUp runs first; the window is then made and shown, so parent checks and the
    // minimise test have a live top-level window to work with.
    m_main = std::make_unique<QWidget>();
    m_main->resize(800, 600);
    m_main->show();
  }
  // Decrypts the crypt in the window, typing the password into the one dialog it shows; the
  // messages shown.
  std::vector<std::string> DecryptTypingPassword(const std::string& crypt,
                                                 const QString& password) {
    // A fresh desktop and AppState per call, so each decryption starts from default options.
    QtDesktop desktop(m_main.get(), m_files);
    AppState app;
    ModalScript script;
    // The crypt path is passed straight to OnFileDecrypt, so the script expects no names dialog:
    // only the password dialog and then one message box.
    script
        .Dialog("Enter Decryption Password",
                [&password](QWidget* w) {
                  TypeInto(w, "edit1022", password);
                  Click(w, "IDOK");
                })
        .Message();
    // The script must be started before the modal call, because the dialogs block inside
    // OnFileDecrypt and can only be answered from the event loop it runs.
    script.Start();
    // A failed outcome is reported, but the recorded messages are still returned so the caller's
    // check can show what appeared instead.
    EXPECT_EQ(OnFileDecrypt(app, desktop, crypt), Outcome::Completed);
    return script.Messages();
  }

  // Passed by raw pointer to every QtDesktop, so it must outlive them; the fixture owns it for the
  // whole test.
  std::unique_ptr<QWidget> m_main;
  // Shared by every desktop made in a test, so answers queued before a desktop is built are still
  // handed out by it.
  ScriptedFileDialogs m_files;
};

// Each MessageIcon must map to its box kind: Stop to critical, Exclamation to warning, Information
// to information, always with the main window as parent and Ok as the only button.
TEST_F(QtDesktopTest, MessagesCarryTheTitleTheirIconAndOnlyOk) {
  QtDesktop desktop(m_main.get(), m_files);
  const std::pair<MessageIcon, const char*> icons[] = {
      {MessageIcon::Stop, "critical: text"},
      {MessageIcon::Exclamation, "warning: text"},
      {MessageIcon::Information, "information: text"},
  };
  for (const auto& [icon, expected] : icons) {
    // A new script for each icon, because one script answers only the boxes it was given.
    ModalScript script;
    script.MessageThen([&](QMessageBox* box) {
      EXPECT_EQ(box->parentWidget(), m_main.get());
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      // Clicking Ok closes the box, which lets Message return and the loop go on to the next icon.
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    script.Start();
    desktop.Message("text", icon);
    EXPECT_EQ(script.Messages(), std::vector<std::string>{expected});
  }
}

TEST_F(QtDesktopTest, TheTrashedWarningDefaultsToOkAndCancelDeclines) {
  const std::string warning =
      "WARNING: A file encrypted using the TRASHED method can NEVER BE DECRYPTED. Are you SURE?";
  QtDesktop desktop(m_main.get(), m_files);
  // Return presses the default button, so the first row returning true proves Ok is the default;
  // Cancel and Escape must both decline.
  const std::pair<std::function<void(QMessageBox*)>, bool> answers[] = {
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Return); }, true},
      {[](QMessageBox* box) {
         QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
       },
       false},
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }, false},
  };
  for (const auto& [answer, expected] : answers) {
    ModalScript script;
    // The init-capture copies the handler into the lambda instead of capturing the structured
    // binding itself.
    script.MessageThen([&, answer = answer](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
      EXPECT_EQ(box->parentWidget(), m_main.get());
      answer(box);
    });
    script.Start();
    EXPECT_EQ(desktop.ConfirmTrashed(warning), expected);
    EXPECT_EQ(script.Messages(), std::vector<std::string>{"warning: " + warning});
  }
}

TEST_F(QtDesktopTest, ReplacingAFileIsAQuestionThatDefaultsToNo) {
  QtDesktop desktop(m_main.get(), m_files);
  // Return yields false here because No is the default button, while only an explicit click on Yes
  // replaces the file.
  const std::pair<std::function<void(QMessageBox*)>, bool> answers[] = {
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Return); }, false},
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }, false},
      {[](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); },
       true},
  };
  for (const auto& [answer, expected] : answers) {
    ModalScript script;
    script.MessageThen([&, answer = answer](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
      EXPECT_EQ(box->parentWidget(), m_main.get());
      answer(box);
    });
    script.Start();
    EXPECT_EQ(desktop.ConfirmReplace("/data/report.crp"), expected);
    EXPECT_EQ(script.Messages(),
              std::vector<std::string>{
                  "question: /data/report.crp already exists.\nDo you want to replace it?"});
  }
}

// The full recorded path, one line of it even when the name holds a line break, and the place
// chosen; closing the box writes nothing.
TEST_F(QtDesktopTest, TheRecordedPlaceIsAskedWithTheFullPath) {
  const std::string path = "/home/u/.config/autostart/a\nb.desktop";
  QtDesktop desktop(m_main.get(), m_files);
  // With No as the default, Return picks the crypt's folder; Yes keeps the recorded place; Cancel,
  // Escape and closing the window all come back as Cancel.
  const std::pair<std::function<void(QMessageBox*)>, RestorePlace> answers[] = {
      {[](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); },
       RestorePlace::Recorded},
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Return); }, RestorePlace::CryptFolder},
      {[](QMessageBox* box) {
         QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
       },
       RestorePlace::Cancel},
      {[](QMessageBox* box) { PressKey(box, Qt::Key_Escape); }, RestorePlace::Cancel},
      {[](QMessageBox* box) { box->close(); }, RestorePlace::Cancel},
  };
  for (const auto& [answer, expected] : answers) {
    ModalScript script;
    script.MessageThen([&, answer = answer](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
      EXPECT_EQ(box->parentWidget(), m_main.get());
      answer(box);
    });
    script.Start();
    EXPECT_EQ(desktop.AskRecordedPlace(path), expected);
    // The line break inside the file name appears as escape text, so the path stays on one line of
    // the question.
    EXPECT_EQ(script.Messages(),
              std::vector<std::string>{"question: This crypt restores its file to\n"
                                       "/home/u/.config/autostart/a\\x0Ab.desktop\n"
                                       "Restore it there? (No restores it into the crypt's "
                                       "folder.)"});
  }
}

TEST_F(QtDesktopTest, AFileErrorIsShownWithTheStopIcon) {
  QtDesktop desktop(m_main.get(), m_files);
  // The box text must be exactly the exception's own error text, with the critical icon.
  const CFileException error(CFileException::accessDenied, "/data/report.txt");
  ModalScript script;
  script.Message();
  script.Start();
  desktop.ReportFileError(error);
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"critical: " + error.GetErrorText()});
}

TEST_F(QtDesktopTest, StatisticsFileIsAskedForWithCryptsFirst) {
  // Two answers are queued: a chosen crypt, then nullopt for a picker the person dismissed.
  m_files.Answer(QStringLiteral("/data/report.crp"));
  m_files.Answer(std::nullopt);
  QtDesktop desktop(m_main.get(), m_files);
  EXPECT_EQ(desktop.AskStatisticsFile(), "/data/report.crp");
  EXPECT_EQ(desktop.AskStatisticsFile(), std::nullopt);
  FileRequest expected;
  expected.kind = FileRequest::Kind::Open;
  expected.title = QStringLiteral("Select Encrypted File To Get Statistics For");
  expected.filters = QStringList({"Crypt Files (*.crp)", "All Files (*)"});
  // Both calls must have made the same Open request, with the same title and the crypt filter
  // listed before All Files.
  EXPECT_EQ(m_files.Requests(), std::vector<FileRequest>(2, expected));
}

TEST_F(QtDesktopTest, OptionsAreCopiedBackOnlyOnOk) {
  QtDesktop desktop(m_main.get(), m_files);
  AppOptions options;
  // Deliberately odd starting values, so the test can tell whether the dialog wrote anything back.
  options.WipeandDeleteOriginalFile = 5;
  options.EncryptionMethod = "max";
  ModalScript cancel;
  cancel.Dialog("Select Encryption and Decryption Options", [](QWidget* w) {
    Click(w, "check1004");
    Click(w, "IDCANCEL");
  });
  // Cancel after toggling a box must leave every field exactly as it was.
  cancel.Start();
  EXPECT_FALSE(desktop.EditOptions(options));
  EXPECT_EQ(options.WipeandDeleteOriginalFile, 5);
  EXPECT_EQ(options.MarkCryptAsHiddenFile, 0);
  EXPECT_EQ(options.EncryptionMethod, "max");

  ModalScript ok;
  ok.Dialog("Select Encryption and Decryption Options", [](QWidget* w) {
    Click(w, "check1004");
    Click(w, "IDOK");
  });
  ok.Start();
  // After OK every field comes from the dialog: the wipe value 5 reads back as 0, the toggled
  // check1004 sets MarkCryptAsHiddenFile to 1, and "max" comes back as "Maximum".
  EXPECT_TRUE(desktop.EditOptions(options));
  EXPECT_EQ(options.WipeandDeleteOriginalFile, 0);
  EXPECT_EQ(options.MarkCryptAsHiddenFile, 1);
  EXPECT_EQ(options.EncryptionMethod, "Maximum");
}

TEST_F(QtDesktopTest, RestoringBringsAMinimisedMainWindowBack) {
  QtDesktop desktop(m_main.get(), m_files);
  // The window is minimised first, so the check proves RestoreMainWindow un-minimises it rather
  // than finding it already restored.
  m_main->showMinimized();
  desktop.RestoreMainWindow();
  EXPECT_FALSE(m_main->isMinimized());
  EXPECT_TRUE(m_main->isVisible());
}

// A person encrypts a file with the wipe on, then decrypts the crypt by its name: every dialog
// is the real one, answered by typing and clicking.
TEST_F(QtDesktopTest, EncryptsAndDecryptsAFileEndToEnd) {
  TempDir dir;
  std::string contents;
  // 70000 bytes that vary over the file, e.g. i = 300 gives (2100 + 1) & 0xff = 53, so the
  // information dialog must report the size "70000".
  for (int i = 0; i < 70000; ++i) contents.push_back(static_cast<char>((i * 7 + i / 300) & 0xff));
  const std::string original = dir / "report.txt";
  const std::string crypt = dir / "report.crp";
  WriteFileBytes(original, contents);

  QtDesktop desktop(m_main.get(), m_files);
  AppState app;
  // With the wipe on, the original must be gone once encryption completes.
  app.options.WipeandDeleteOriginalFile = 1;
  app.options.EncryptionMethod = "Maximum";

  // Collects the titles of the windows that are shown during encryption, for the comparison with
  // encryptWindows below.
  ShownWindows shown;
  ModalScript encrypt;
  encrypt
      .Dialog("Specify File Names (Encrypting)",
              [&](QWidget* w) {
                TypeInto(w, "edit1009", QString::fromStdString(original));
                TypeInto(w, "edit1010", QString::fromStdString(crypt));
                Click(w, "IDOK");
              })
      .Dialog("Enter Encryption Password",
              [](QWidget* w) {
                TypeInto(w, "edit1015", "Open Sesame");
                TypeInto(w, "edit1016", "Open Sesame");
                Click(w, "IDOK");
              })
      .Dialog("Encrypted File Information",
              [&](QWidget* w) {
                EXPECT_EQ(Child<QLabel>(w, "static1025")->text().toStdString(), crypt);
                EXPECT_EQ(Child<QLabel>(w, "static1028")->text(), "70000");
                EXPECT_EQ(Child<QLabel>(w, "static1029")->text(), "Maximum (Method 3)");
                Click(w, "IDOK");
              })
      .Message();
  encrypt.Start();
  EXPECT_EQ(OnFileEncrypt(app, desktop, ""), Outcome::Completed);
  EXPECT_EQ(encrypt.Messages(),
            std::vector<std::string>{"information: Encryption Process Completed."});
  EXPECT_FALSE(FileExists(original)) << "the original was to be wiped and deleted";
  ASSERT_TRUE(FileExists(crypt));
  // The crypt must be larger than the plain contents, since it holds more than the encrypted
  // bytes.
  EXPECT_GT(ReadFileBytes(crypt).size(), contents.size());
  // The expected order is names, password, the copy's meter, the wipe meter, the statistics, and
  // finally the completion box under the application title.
  const std::vector<std::string> encryptWindows = {
      "Specify File Names (Encrypting)", "Enter Encryption Password",
      "Operation Progress Meter",        "Wiping Original File",
      "Encrypted File Information",      "Quorvane 1.0"};
  EXPECT_EQ(shown.Titles(), encryptWindows);

  ModalScript decrypt;
  decrypt
      .Dialog("Specify File Names (Decrypting)",
              [&](QWidget* w) {
                // With the crypt not yet chosen, the second name field of the decryption dialog
                // must be disabled.
                EXPECT_FALSE(Child<QLineEdit>(w, "edit1014")->isEnabled());
                TypeInto(w, "edit1013", QString::fromStdString(crypt));
                Click(w, "IDOK");
              })
      .Dialog("Enter Decryption Password",
              [](QWidget* w) {
                TypeInto(w, "edit1022", "Open Sesame");
                // Return instead of a click, so the password dialog is accepted through its
                // default button.
                PressKey(w, Qt::Key_Return);
              })
      .Message();
  decrypt.Start();
  EXPECT_EQ(OnFileDecrypt(app, desktop, ""), Outcome::Completed);
  // The completion says where the file went.
  EXPECT_EQ(decrypt.Messages(),
            std::vector<std::string>{"information: Decryption Process Completed.\n\nThe file is " +
                                     original + "."});
  ASSERT_TRUE(FileExists(original));
  // The decrypted file must match the original byte for byte.
  EXPECT_EQ(ReadFileBytes(original), contents);
  EXPECT_FALSE(FileExists(crypt)) << "the crypt was to be deleted after decryption";
  // No meter is left on the screen.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible() && window != m_main.get())
        << window->windowTitle().toStdString() << " still shown";
}

// Cancel in the meter is clicked while the copy runs: it takes effect in the meter's pump, the
// routine stops, and the partial crypt is removed.
TEST_F(QtDesktopTest, CancelInTheMeterStopsARunningEncryption) {
  TempDir dir;
  // 200000 bytes keep the copy running long enough for the meter to be up when the timer fires.
  const std::string contents(200000, 'q');
  const std::string original = dir / "big.bin";
  const std::string crypt = dir / "big.crp";
  WriteFileBytes(original, contents);
  QtDesktop desktop(m_main.get(), m_files);
  AppState app;
  app.options.EncryptionMethod = "Secure";  // the copy's meter is the first
  // With a pending file the names dialog arrives already filled with the original, which the
  // script checks instead of typing it.
  app.m_strPendingFile = original;

  // Runs only when events are processed, that is inside the meter's pump.
  int clicks = 0;
  QTimer clicker;
  // An interval of 0 fires whenever the event loop is idle, which during the copy is only inside
  // the meter's pump.
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* meter = qobject_cast<CProgressDlg*>(window);
      // The clicks guard sends Cancel once, even though the timer keeps firing until the command
      // returns.
      if (meter && meter->isVisible() && clicks == 0) {
        ++clicks;
        Click(meter, "IDCANCEL");
      }
    }
  });
  clicker.start();

  ModalScript script;
  script
      .Dialog("Specify File Names (Encrypting)",
              [&](QWidget* w) {
                EXPECT_EQ(Child<QLineEdit>(w, "edit1009")->text().toStdString(), original);
                TypeInto(w, "edit1010", QString::fromStdString(crypt));
                Click(w, "IDOK");
              })
      .Dialog("Enter Encryption Password",
              [](QWidget* w) {
                TypeInto(w, "edit1015", "pw");
                TypeInto(w, "edit1016", "pw");
                Click(w, "IDOK");
              })
      .Message();
  script.Start();
  // RunCommand must report Cancelled, not Completed, after the one click.
  EXPECT_EQ(RunCommand(OnFileEncrypt, app, desktop), Outcome::Cancelled);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"critical: Cancelling Encryption"});
  // The partial crypt must be removed while the original stays untouched.
  EXPECT_FALSE(FileExists(crypt));
  EXPECT_EQ(ReadFileBytes(original), contents);
  // The pending file is cleared even though the command was cancelled.
  EXPECT_TRUE(app.m_strPendingFile.empty());
}

// A crypt as the Windows program writes it, dropped on the window: the name in Windows-1252 and
// the signature of the password's Windows-1252 bytes. The password typed in the dialog opens it,
// and the file is restored into the crypt's folder under the converted name.
TEST_F(QtDesktopTest, ACryptMadeOnWindowsOpensWithThePasswordTypedHere) {
  TempDir dir;
  // The content holds a byte outside ASCII, which must come back unchanged.
  const std::string content = "Lettre de Fran\xE7ois";
  const std::string crypt = dir / "win.crp";
  // "C:\DATA\RAPPORTÉ.DOC" in Windows-1252, signed with "Grüße€" in Windows-1252.
  WriteFileBytes(crypt, CryptFileBytes("C:\\DATA\\RAPPORT\xC9.DOC",
                                       "Gr\xFC\xDF"
                                       "e\x80",
                                       content));

  EXPECT_EQ(DecryptTypingPassword(crypt, QString::fromUtf8("Gr\u00FC\u00DFe\u20AC")),
            std::vector<std::string>{"information: Decryption Process Completed.\n\nThe file is " +
                                     (dir / "RAPPORT\xC3\x89.DOC") + "."});
  // The restored file, under the converted name, must hold the content byte for byte.
  EXPECT_EQ(ReadFileBytes(dir / "RAPPORT\xC3\x89.DOC"), content);
}

// A restored folder is named as a folder in the completion.
TEST_F(QtDesktopTest, TheCompletionOfAFolderCryptNamesTheFolder) {
  TempDir dir;
  const std::string folder = dir / "Tax papers";
  std::filesystem::create_directory(folder);
  WriteFileBytes(folder + "/inside.txt", "inside");
  // A second AppState and a ScriptedDesktop seal the folder without any dialog, so only the
  // decryption goes through real windows.
  AppState maker;
  maker.options.EncryptionMethod = "Strong";
  maker.options.AlwaysShowStats = 0;
  ScriptedDesktop quiet;
  quiet.AnswerEncryptNames(FileNames{folder, folder + ".crp"});
  quiet.AnswerEncryptPassword("kestrel-quiet-harbour-41");
  // The Strong crypt limits are lowered for the sealing only and reset before the ASSERT, so a
  // failure cannot leave them set for later tests.
  SetNewCryptLimits(strong::Limits{1, 64});
  const Outcome sealed = OnFileEncrypt(maker, quiet, "");
  SetNewCryptLimits(std::nullopt);
  ASSERT_EQ(sealed, Outcome::Completed);
  // The folder is moved aside, so the decryption restores it at its recorded place with nothing
  // already there.
  std::filesystem::rename(folder, dir / "original");

  EXPECT_EQ(DecryptTypingPassword(folder + ".crp", "kestrel-quiet-harbour-41"),
            std::vector<std::string>{
                "information: Decryption Process Completed.\n\nThe folder is " + folder + "."});
  // The file inside the folder must come back with its content.
  EXPECT_EQ(ReadFileBytes(folder + "/inside.txt"), "inside");
}

}  // namespace
}  // namespace quorvane::test
