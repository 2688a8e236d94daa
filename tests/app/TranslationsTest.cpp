// The program's texts by the locale: under LANG=C exactly the English ones, under
// LANG=de_DE.UTF-8 the German translation. The locale is the process's, set up before the
// application object; the two cases run as their own test programs (app_texts_lang_c,
// app_texts_lang_de), which name the language they set in QUORVANE_TEST_LANG.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <set>
#include <utility>

#include "AppTest.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/CWipeDlg.h"
#include "dialogs/CoreText.h"

namespace quorvane::test {
namespace {

// Runs only in the test program that set this language.
bool LanguageIs(const char* language) {
  // An unset variable compares as empty and matches neither "C" nor "de", so a test program that
  // sets no language skips both locale tests.
  return qEnvironmentVariable("QUORVANE_TEST_LANG") == QLatin1String(language);
}

// Every text a window shows: its title, then its labels, buttons and group boxes, sorted.
std::vector<std::string> Texts(QWidget* window) {
  // Labels with empty text or text starting with '$' are skipped. Buttons and group boxes are all
  // kept, so a duplicate such as the two "Browse..." buttons counts twice.
  std::vector<std::string> texts;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (!label->text().isEmpty() && !label->text().startsWith(u'$'))
      texts.push_back(label->text().toStdString());
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    texts.push_back(button->text().toStdString());
  for (QGroupBox* group : window->findChildren<QGroupBox*>())
    texts.push_back(group->title().toStdString());
  // Sorting makes the list independent of the order the widgets were created in. Only the title
  // keeps its place, at the front.
  std::sort(texts.begin(), texts.end());
  texts.insert(texts.begin(), window->windowTitle().toStdString());
  return texts;
}

// Builds an expected list with the same shape as Texts: the texts sorted, then the title put
// first. Expectations can therefore be written in any order.
std::vector<std::string> Sorted(std::string title, std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  texts.insert(texts.begin(), std::move(title));
  return texts;
}

using Translations = AppTest;

TEST_F(Translations, UnderLangCEveryTextIsTheEnglishOne) {
  // GTEST_SKIP returns from the test body, so nothing below runs in the German test program.
  if (!LanguageIs("C")) GTEST_SKIP() << "runs as app_texts_lang_c";
  CEncryptNamesDlg encryptNames;
  EXPECT_EQ(Texts(&encryptNames),
            Sorted("Specify File Names (Encrypting)",
                   {"File To Be Encrypted:", "Name of Encrypted Version Of File:", "OK", "Cancel",
                    "Browse...", "Browse..."}));
  CDecryptNamesDlg decryptNames(true);
  EXPECT_EQ(Texts(&decryptNames),
            Sorted("Specify File Names (Decrypting)",
                   {"File To Be Decrypted:", "Name of Decrypted Version Of File:", "OK", "Cancel",
                    "Browse...", "Browse..."}));
  CEncryptPasswordDlg encryptPassword;
  EXPECT_EQ(Texts(&encryptPassword),
            Sorted("Enter Encryption Password",
                   {"Enter the password to use to encrypt the file:", "(32 Characters Maximum)",
                    "Type the password again to confirm:", "OK", "Cancel"}));
  CDecryptPasswordDlg decryptPassword;
  EXPECT_EQ(Texts(&decryptPassword),
            Sorted("Enter Decryption Password",
                   {"Enter the password required to decrypt the file:", "OK", "Cancel"}));
  COptionsDlg options;
  EXPECT_EQ(Texts(&options),
            Sorted("Select Encryption and Decryption Options",
                   {"OK", "Cancel", "Encryption Options", "Decryption Options",
                    "Bring up this dialog every time you Encrypt or Decrypt a file",
                    "Encryption Method:", "Wipe and Delete Original File",
                    "Mark Encrypted File as Hidden", "Force .CRP Extention",
                    "Delete Encrypted File When Done",
                    "Allow Decryption To File With Different Name Than Original",
                    "Show Stats When Complete"}));
  CStatsDlg stats;
  EXPECT_EQ(
      Texts(&stats),
      Sorted("Encrypted File Information",
             {"OK", "The following information applies for the encrypted file generated:",
              "Crypt Name:", "Crypt Size (bytes):", "Original Name:", "Original Size (bytes):",
              "Encryption Method:", "Header Size:", "Quorvane Version:"}));
  CProgressDlg progress;
  // The progress meter's labels are checked as they stand when the dialog is built, before any run
  // fills them in.
  EXPECT_EQ(Texts(&progress),
            Sorted("Operation Progress Meter",
                   {"Cancel", "Encrypting/Decrypting File:", "To File:", "Using *Crypt* Method"}));
  CWipeDlg wipe;
  EXPECT_EQ(Texts(&wipe), Sorted("Wiping Original File", {"Pass X"}));
  CAboutDlg about;
  EXPECT_EQ(Texts(&about),
            Sorted("About Quorvane 1.0", {CAboutDlg::VersionLine().toStdString(), "OK"}));
  EXPECT_EQ(CAboutDlg::VersionLine().toStdString(),
            "Quorvane Version 1.0 " + std::to_string(sizeof(void*) * 8) + " bit for Linux");

  // The menus exist only on the main frame, so the application is started here, after the dialog
  // checks.
  Start({});
  std::vector<std::string> menus;
  for (QAction* menu : m_app->MainFrame()->menuBar()->actions())
    menus.push_back(menu->text().toStdString());
  EXPECT_EQ(menus, std::vector<std::string>({"&File", "&View", "&Help"}));
  std::vector<std::string> fileItems;
  // front() is the first menu bar entry, "&File". Separators are skipped because they carry no
  // text of their own.
  for (QAction* item : m_app->MainFrame()->menuBar()->actions().front()->menu()->actions())
    if (!item->isSeparator()) fileItems.push_back(item->text().toStdString());
  EXPECT_EQ(fileItems, std::vector<std::string>({"&Encrypt...", "Encrypt &Folder...", "&Decrypt...",
                                                 "&Statistics...", "&Upgrade Crypt to Strong...",
                                                 "&Options...", "E&xit"}));

  // The operations' texts pass as they came.
  for (const char* text : {"Decryption Process Completed.", "Pass 2", "Access to /a/b was denied.",
                           "Using Strong Encryption Method"})
    EXPECT_EQ(CoreText(text).toStdString(), text);
}

TEST_F(Translations, UnderLangDeTheGermanFileIsUsed) {
  if (!LanguageIs("de")) GTEST_SKIP() << "runs as app_texts_lang_de";
  // Only a sample of the German texts is checked here. Full coverage of the catalogue is left to
  // the TranslationFile test below.
  CEncryptPasswordDlg encryptPassword;
  EXPECT_EQ(Texts(&encryptPassword),
            Sorted("Passwort zum Verschlüsseln eingeben",
                   {"Passwort zum Verschlüsseln der Datei:", "(höchstens 32 Zeichen)",
                    "Passwort zur Bestätigung erneut eingeben:", "OK", "Abbrechen"}));
  CEncryptNamesDlg encryptNames;
  EXPECT_EQ(encryptNames.windowTitle().toStdString(), "Dateinamen angeben (Verschlüsseln)");
  CStatsDlg stats;
  EXPECT_EQ(stats.windowTitle().toStdString(), "Verschlüsselte Datei");
  Start({});
  // "&Datei" keeps the ampersand, so the accelerator mark survives translation.
  EXPECT_EQ(m_app->MainFrame()->menuBar()->actions().front()->text().toStdString(), "&Datei");

  // The operations' texts, also those with names in them; the names stay as they are.
  const std::pair<const char*, const char*> core[] = {
      {"Decryption Process Completed.", "Entschlüsselung abgeschlossen."},
      {"Pass 2", "Durchgang 2"},
      {"Access to /a/100%2 b was denied.", "Der Zugriff auf /a/100%2 b wurde verweigert."},
      {"Reading back /x.crp did not give back /x byte for byte, so /x was neither wiped nor "
       "deleted.",
       "Das Zurücklesen von /x.crp ergab nicht Byte für Byte /x, daher wurde /x weder "
       "überschrieben noch gelöscht."},
      {"The options were not saved. Disk full while accessing /h/q.ini. The new options apply "
       "until the program ends.",
       "Die Optionen wurden nicht gespeichert. Datenträger voll beim Zugriff auf /h/q.ini. Die "
       "neuen Optionen gelten bis zum Programmende."},
      {"Strong (Method 5)", "Strong (Methode 5)"},
      {"/a/file.txt", "/a/file.txt"},
  };
  // Each English text must come back as exactly this German text. Paths inside, including ones
  // containing '%' characters, are carried over unchanged. The last pair, a bare path with no
  // catalogue entry, must pass through as it is.
  for (const auto& [english, german] : core) EXPECT_EQ(CoreText(english).toStdString(), german);
}

// The (context, text) pairs of a translation file.
std::set<std::pair<QString, QString>> CatalogueTexts(const QString& fileName) {
  // A set, so a text that repeats within one context is counted once.
  std::set<std::pair<QString, QString>> texts;
  QFile file(fileName);
  // A file that fails to open adds a failure but does not stop the test; the reader then yields no
  // entries from it.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    // Any element named "name" replaces the current context. Each "source" after it is paired with
    // that context until the next "name".
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) texts.emplace(context, xml.readElementText());
  }
  // A malformed file is reported here, even though the pairs read before the error are still
  // returned.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

// The template the build writes from the code holds every text the code can show (the
// windows' own, and the core's marked ones); the German catalogue translates each of them and
// holds nothing else, so a text added, changed or dropped in the code without the catalogue
// following fails here.
TEST(TranslationFile, TheGermanOneTranslatesEveryTextOfTheCodeAndNoOther) {
  QTranslator german;
  // The compiled German catalogue is loaded from the program's resources. Without it, every
  // translate call below would be empty, so the test stops here instead.
  ASSERT_TRUE(german.load(QStringLiteral(":/quorvane/i18n/quorvane_de.qm")));
  const auto shown = CatalogueTexts(QStringLiteral(QUORVANE_TS_TEMPLATE));
  // An empty template would make the loop below check nothing and pass.
  ASSERT_FALSE(shown.empty()) << "the template lists no text";
  for (const auto& [context, source] : shown) {
    // translate takes C strings, so the UTF-8 bytes are held in c and s for the length of the
    // call.
    const QByteArray c = context.toUtf8();
    const QByteArray s = source.toUtf8();
    // QTranslator::translate returns an empty string when it has no entry for the pair, which is
    // how a missing German text shows.
    EXPECT_FALSE(german.translate(c.constData(), s.constData()).isEmpty())
        << "no German for " << c.constData() << ": " << s.constData();
  }
  // The reverse direction: each German source text must appear in the template, so a stale entry
  // left in the catalogue fails too.
  for (const auto& entry : CatalogueTexts(QStringLiteral(QUORVANE_GERMAN_TS))) {
    EXPECT_TRUE(shown.count(entry))
        << "the German catalogue holds a text the code never shows: " << entry.first.toStdString()
        << ": " << entry.second.toStdString();
  }
  // The core's texts reach the catalogue through their marks.
  EXPECT_TRUE(shown.count({QStringLiteral("Core"), QStringLiteral("Upgrade Process Completed.")}));
  // The template holds the text with its %1 placeholder, not a filled-in path. The catalogue is
  // therefore keyed on the unfilled form.
  EXPECT_TRUE(shown.count({QStringLiteral("Core"), QStringLiteral("Access to %1 was denied.")}));
}

}  // namespace
}  // namespace quorvane::test
