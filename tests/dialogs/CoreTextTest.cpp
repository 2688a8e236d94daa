/*
 * Checks CoreText on core messages that embed file names. With no translator each text comes back
 * unchanged. With the German catalogue installed, the words around a name are translated, and the
 * name itself, even one holding %1, %2 or a line break, is kept as it came.
 */
#include <QCoreApplication>
#include <QTranslator>

#include "GuiTest.h"
#include "dialogs/CoreText.h"

namespace quorvane::test {
namespace {

using CoreTextTest = GuiTest;

// Names that look like holes or carry line breaks come through the matching untouched.
const char* const kNames[] = {"/tmp/a.crp", "/x/%1 and %2", "/line\nbreak", "a.b"};

TEST_F(CoreTextTest, WithoutATranslationEveryTextComesAsItCame) {
  for (const char* name : kNames) {
    const std::string n = name;
    for (const std::string& text :
         {"Access to " + n + " was denied.", "Seek failed on " + n,
          "Reading back " + n + ".crp did not give back " + n + " byte for byte, so " + n +
              " was neither wiped nor deleted.",
          "The options were not saved. Disk full while accessing " + n +
              ". The new options apply until the program ends.",
          n})
      EXPECT_EQ(CoreText(text).toStdString(), text);
  }
}

TEST_F(CoreTextTest, TranslatedAroundTheNamesWhichStayAsTheyAre) {
  QTranslator german;
  // The catalogue is read from the Qt resources, and the test stops here if it cannot be loaded.
  ASSERT_TRUE(german.load(QStringLiteral(":/quorvane/i18n/quorvane_de.qm")));
  QCoreApplication::installTranslator(&german);
  for (const char* name : kNames) {
    const std::string n = name;
    EXPECT_EQ(CoreText("Access to " + n + " was denied.").toStdString(),
              "Der Zugriff auf " + n + " wurde verweigert.");
    EXPECT_EQ(CoreText("Reading back " + n + ".crp did not give back " + n + " byte for byte, so " +
                       n + " was neither wiped nor deleted.")
                  .toStdString(),
              "Das Zurücklesen von " + n + ".crp ergab nicht Byte für Byte " + n +
                  ", daher wurde " + n + " weder überschrieben noch gelöscht.");
  }
  // Two different names where the text repeats one are not that text.
  const std::string mixed =
      "Reading back /a.crp did not give back /a byte for byte, so /b was neither wiped nor "
      "deleted.";
  // This text matches only when every occurrence is the same name, so /a and /b leave it in
  // English.
  EXPECT_EQ(CoreText(mixed).toStdString(), mixed);
  EXPECT_EQ(CoreText("Pass 3").toStdString(), "Durchgang 3");
  // The translator is a local, so it is removed before it goes out of scope; the last check shows
  // texts fall back to English without it.
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(CoreText("Pass 3").toStdString(), "Pass 3");
}

}  // namespace
}  // namespace quorvane::test
