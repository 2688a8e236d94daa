// Every dialog in every shipped language and in English: no control's text is wider than the
// control, and the controls a longer text widened still lie inside their dialog and their group
// box without covering one another.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTranslator>
#include <functional>
#include <memory>
#include <set>

#include "GuiTest.h"
#include "app/CAboutDlg.h"
#include "dialogs/CDecryptNamesDlg.h"
#include "dialogs/CDecryptPasswordDlg.h"
#include "dialogs/CEncryptNamesDlg.h"
#include "dialogs/CEncryptPasswordDlg.h"
#include "dialogs/COptionsDlg.h"
#include "dialogs/CProgressDlg.h"
#include "dialogs/CStatsDlg.h"
#include "dialogs/CWipeDlg.h"

namespace quorvane::test {
namespace {

// The width a control has for its text, and the width the text takes; measured as the style
// draws it.
struct TextRoom {
  // The pixels the control leaves for its text after the style's frame, margins and indent.
  int room;
  int text;
};

// Builds the same style option the widget paints with and asks the style for its contents
// rectangle. Widgets other than buttons, check boxes, group boxes and labels, word-wrapped labels
// and empty labels give nullopt, so only the geometry checks apply to them.
std::optional<TextRoom> MeasureText(const QWidget* control) {
  const QFontMetrics metrics = control->fontMetrics();
  const QStyle* style = control->style();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Styles reserve extra frame for default and auto-default buttons, so without this feature the
    // room would come out too wide.
    if (button->autoDefault() || button->isDefault())
      option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The text keeps the style's button margin off the edges, as Qt's own sizes do.
    return TextRoom{contents.width() - style->pixelMetric(QStyle::PM_ButtonMargin, &option, button),
                    metrics.size(Qt::TextShowMnemonic, button->text()).width()};
  }
  if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return TextRoom{contents.width(), metrics.size(Qt::TextShowMnemonic, box->text()).width()};
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    // With both subcontrols set, the style places the label as it does when painting the box.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // The title may run from its left edge to the box's right edge.
    return TextRoom{group->width() - title.left(), title.width()};
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    // A wrapping label breaks its lines instead of cutting them, and an empty one has nothing to
    // measure.
    if (label->wordWrap() || label->text().isEmpty()) return std::nullopt;
    int room = label->contentsRect().width() - 2 * label->margin();
    // The indent follows QLabel's rule: a set indent, else half an 'x' when the label has a frame,
    // else none.
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                                 : 0;
    // A centred label's indent is not taken from its room.
    if (!(label->alignment() & Qt::AlignHCenter)) room -= indent;
    // Flags of 0 measure the text as written; for text with line breaks this is the widest line.
    return TextRoom{room, metrics.size(0, label->text()).width()};
  }
  return std::nullopt;
}

// The factory builds a new dialog on each call, so every language and font size gets a dialog
// built under that translator and font.
struct Window {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

// Every window with fixed places, with the texts they get while they run.
const Window kWindows[] = {
    {"encrypt names", [] { return std::make_unique<CEncryptNamesDlg>(); }},
    {"decrypt names", [] { return std::make_unique<CDecryptNamesDlg>(false); }},
    {"encrypt password", [] { return std::make_unique<CEncryptPasswordDlg>(); }},
    {"encrypt password for Strong",
     [] { return std::make_unique<CEncryptPasswordDlg>(nullptr, PasswordKind::Strong); }},
    {"upgrade password",
     [] {
       auto dialog = std::make_unique<CEncryptPasswordDlg>(nullptr, PasswordKind::Strong);
       // Showing a reason makes the reason label visible, so its text is measured too.
       dialog->ShowReason(QStringLiteral("The old password is given away."));
       return dialog;
     }},
    {"decrypt password", [] { return std::make_unique<CDecryptPasswordDlg>(); }},
    {"options", [] { return std::make_unique<COptionsDlg>(); }},
    {"statistics", [] { return std::make_unique<CStatsDlg>(); }},
    {"about", [] { return std::make_unique<CAboutDlg>(); }},
    {"progress",
     [] {
       auto meter = std::make_unique<CProgressDlg>();
       // The fields are filled with the texts they show while a decrypt runs.
       meter->Begin("Decrypting File:", "/a.crp", "/a", "Using Strong Decryption Method");
       return meter;
     }},
    {"wipe",
     [] {
       auto meter = std::make_unique<CWipeDlg>();
       // Begin comes before the pass label is set, so the label holds a pass value when it is
       // measured.
       meter->Begin();
       meter->SetPassLabel("Pass 3");
       return meter;
     }},
};

// Values and paths are clipped on purpose: their fields keep the template's width.
const std::set<QString> kClippedValues = {"static1018", "static1021", "static1025",
                                          "static1026", "static1027", "static1028",
                                          "static1029", "static1030", "static1031"};

void ExpectTextsFit(QWidget* window) {
  // Only direct children are checked. A group box is tested as a sibling that holds the controls
  // whose centre lies inside it.
  const auto controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString();
    // Hidden and deliberately clipped controls are skipped for every check.
    if (control->isHidden() || kClippedValues.count(control->objectName())) continue;
    if (const auto measured = MeasureText(control)) {
      EXPECT_LE(measured->text, measured->room)
          << name << " cuts its text: " << measured->text << " pixels in " << measured->room;
    }
    // Geometry is in the window's coordinates, so it is compared with the window's own rectangle
    // at the origin.
    EXPECT_TRUE(window->rect().contains(control->geometry())) << name << " leaves the window";
    // A group box lies over the controls it holds, so it is not checked against the others; each
    // control is checked against it.
    if (qobject_cast<QGroupBox*>(control)) continue;
    for (QWidget* other : controls) {
      if (other == control || other->isHidden()) continue;
      const QRect shared = control->geometry().intersected(other->geometry());
      if (const auto* group = qobject_cast<QGroupBox*>(other)) {
        // A control belongs to a box when its centre lies in the box, and then it must lie wholly
        // inside. A control centred in the box but 3 pixels past its edge fails.
        if (group->geometry().contains(control->geometry().center())) {
          EXPECT_TRUE(group->geometry().contains(control->geometry()))
              << name << " leaves its group box " << group->objectName().toStdString();
        }
        continue;
      }
      // Template places next to each other may share a row of pixels after rounding.
      EXPECT_TRUE(shared.width() <= 1 || shared.height() <= 1)
          << name << " covers " << other->objectName().toStdString();
    }
  }
}

// The program's languages: English, the language of the code, and each one it carries.
QStringList ShippedLanguages() {
  // The empty entry stands for English, for which no translator is installed.
  QStringList languages = {QString()};
  for (const QString& file :
       QDir(QStringLiteral(":/quorvane/i18n")).entryList({QStringLiteral("*.qm")}))
    languages << QStringLiteral(":/quorvane/i18n/") + file;
  return languages;
}

using TextsFit = GuiTest;

TEST_F(TextsFit, NoControlCutsItsTextInAnyLanguage) {
  const QStringList languages = ShippedLanguages();
  // Without at least one translation file, only English would be checked.
  ASSERT_GT(languages.size(), 1) << "no translation is carried";
  const QFont normal = QApplication::font();
  for (const QString& language : languages) {
    // The translator lives for one language and is removed below before it is destroyed.
    QTranslator translator;
    if (!language.isEmpty()) {
      ASSERT_TRUE(translator.load(language));
      QCoreApplication::installTranslator(&translator);
    }
    for (const int points : {9, 12}) {
      // A fixed family at two sizes keeps the widths independent of the machine's default font and
      // checks a larger text as well.
      QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
      for (const Window& window : kWindows) {
        SCOPED_TRACE((language.isEmpty() ? QStringLiteral("English") : language).toStdString() +
                     ", " + window.name + " at " + std::to_string(points) + " points");
        // The dialog is built after the translator and font are set, so its texts and sizes come
        // from them.
        const auto dialog = window.make();
        ExpectTextsFit(dialog.get());
        dialog->hide();
      }
    }
    QCoreApplication::removeTranslator(&translator);
  }
  // The starting font is restored so that later tests are not affected.
  QApplication::setFont(normal);
}

}  // namespace
}  // namespace quorvane::test
