// The main window as start-up leaves it: menus, toolbar, prompts, status bar, help and About.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "AppTest.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "dialogs/HelpWindow.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

// "text (id)" for an item, "-" for a separator.
std::vector<std::string> Items(const QList<QAction*>& actions) {
  // Builds one string per action so a whole menu or toolbar can be checked with one ElementsAre.
  // The id comes from the kCommandIdProperty dynamic property, and an action without that property
  // reads as 0, because toInt of an invalid QVariant gives 0.
  std::vector<std::string> items;
  for (QAction* action : actions) {
    if (action->isSeparator()) {
      items.push_back("-");
    } else {
      // The text keeps its '&' mnemonic marker, so the expected strings spell each item exactly as
      // the action holds it, as in "E&xit (57665)".
      items.push_back(action->text().toStdString() + " (" +
                      std::to_string(action->property(kCommandIdProperty).toInt()) + ")");
    }
  }
  return items;
}

class MainFrameTest : public AppTest {
 protected:
  // The application starts with no arguments on the first call. Once m_app is set, later calls
  // return the same frame without starting again, so one test always works on one window.
  CMainFrame& Frame() {
    if (!m_app) Start({});
    return *m_app->MainFrame();
  }
};

TEST_F(MainFrameTest, MenusHoldTheItemsAndIdsInOrder) {
  const QList<QAction*> menus = Frame().menuBar()->actions();
  // ASSERT rather than EXPECT, because the indexing below would read past the list if there were
  // fewer than three menus.
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "&File");
  EXPECT_EQ(menus[1]->text(), "&View");
  EXPECT_EQ(menus[2]->text(), "&Help");
  EXPECT_THAT(
      Items(menus[0]->menu()->actions()),
      ElementsAre("&Encrypt... (32771)", "Encrypt &Folder... (32776)", "&Decrypt... (32772)", "-",
                  "&Statistics... (32773)", "&Upgrade Crypt to Strong... (32775)",
                  "&Options... (32774)", "-", "E&xit (57665)"));
  EXPECT_THAT(Items(menus[1]->menu()->actions()),
              ElementsAre("&Toolbar (59392)", "&Status Bar (59393)"));
  EXPECT_THAT(Items(menus[2]->menu()->actions()),
              ElementsAre("Quorvane Help (57670)", "&About Quorvane... (57664)"));
  // The guide's item shows F1; the other commands are reached through the mnemonics only.
  for (QAction* menu : menus) {
    for (QAction* item : menu->menu()->actions()) {
      const bool guide = item->property(kCommandIdProperty).toInt() == cmd::Help;
      EXPECT_EQ(item->shortcut(), guide ? QKeySequence(Qt::Key_F1) : QKeySequence())
          << item->text().toStdString();
    }
  }
}

TEST_F(MainFrameTest, ToolbarButtonsInOrderWithTheirTooltipsAndCrispIcons) {
  QToolBar* toolbar = Frame().ToolBar();
  // The toolbar has five of the File menu's commands and two separators. Encrypt Folder and the
  // upgrade have no button.
  EXPECT_THAT(Items(toolbar->actions()),
              ElementsAre("&Encrypt... (32771)", "&Decrypt... (32772)", "-",
                          "&Statistics... (32773)", "&Options... (32774)", "-", "E&xit (57665)"));
  std::vector<std::string> tips;
  for (QAction* action : toolbar->actions()) {
    if (action->isSeparator()) continue;
    tips.push_back(action->toolTip().toStdString());
    // Each icon is rendered at device pixel ratio 1 and 2. QSize times a qreal scales both sides,
    // so the expected sizes are 16x15 and then 32x30.
    for (qreal scale : {1.0, 2.0}) {
      const QPixmap pixmap = action->icon().pixmap(QSize(16, 15), scale);
      EXPECT_EQ(pixmap.size(), QSize(16, 15) * scale) << action->toolTip().toStdString();
      // Drawn, not blank.
      const QImage image = pixmap.toImage();
      int painted = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
      }
      // More than a fifth of the pixels must have any alpha at all. Integer division makes that
      // more than 48 of 240 at scale 1 and more than 192 of 960 at scale 2, so an empty or nearly
      // empty pixmap fails.
      EXPECT_GT(painted, image.width() * image.height() / 5);
    }
  }
  // Tooltips are short forms that do not follow the item text: the Statistics button gives
  // "Stats".
  EXPECT_THAT(tips, ElementsAre("Encrypt", "Decrypt", "Stats", "Options", "Exit"));
  // The toolbar's icon size is the same 16x15 that the pixmaps were asked for above.
  EXPECT_EQ(toolbar->iconSize(), QSize(16, 15));
  EXPECT_EQ(toolbar->allowedAreas(), Qt::AllToolBarAreas);
}

// The share of an icon's outline pixels (drawn pixels beside an undrawn one) that stand out
// from the window behind them: their luma, blended over the window's colour, differs from the
// window's by at least a fifth of the range. Where it is high, the shapes read against the
// window; inside them a light fill may match a light window.
double ContrastingShare(const QIcon& icon, const QColor& window) {
  // Rendered at scale 2 as 32x30 and converted to ARGB32. That format is not premultiplied, so
  // qAlpha and qRed read straight channels whatever format the icon engine returns.
  const QImage image =
      icon.pixmap(QSize(16, 15), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
  // The luma weights add up to 1, so white gives 255 and black 0, on the same 0 to 255 scale as
  // the threshold below.
  const auto luma = [](double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; };
  const double behind = luma(window.red(), window.green(), window.blue());
  int drawn = 0;
  int contrasting = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const double alpha = qAlpha(pixel) / 255.0;
      // A neighbour counts as undrawn when it lies outside the image or its alpha is under 102,
      // which is 0.4 of 255, the same cut used for the pixel itself. So any drawn pixel on the
      // image border is always an outline pixel.
      const auto undrawn = [&](int u, int v) {
        return u < 0 || v < 0 || u >= image.width() || v >= image.height() ||
               qAlpha(image.pixel(u, v)) < 102;
      };
      // A pixel is skipped when it is faint itself or when all four of its neighbours are drawn,
      // so interior fills never count toward the share.
      if (alpha < 0.4 ||
          !(undrawn(x - 1, y) || undrawn(x + 1, y) || undrawn(x, y - 1) || undrawn(x, y + 1)))
        continue;
      ++drawn;
      // The pixel is blended over the window colour by its alpha before luma is taken. For
      // example, black at alpha 0.5 over a window of luma 200 shows luma 100, a difference of 100,
      // so it counts.
      const double shown = luma(qRed(pixel) * alpha + window.red() * (1 - alpha),
                                qGreen(pixel) * alpha + window.green() * (1 - alpha),
                                qBlue(pixel) * alpha + window.blue() * (1 - alpha));
      contrasting += std::abs(shown - behind) >= 51;
    }
  }
  // An icon with no outline pixels returns 0 instead of dividing by zero, so a blank icon fails
  // the 0.85 bound in the test below.
  return drawn ? double(contrasting) / drawn : 0.0;
}

// A dark theme's palette, as a desktop in dark mode hands it to Qt.
QPalette DarkPalette() {
  // Of these roles, only Window feeds the icon check below. The rest set the look of the
  // screenshot taken afterwards.
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
  dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
  dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x39));
  dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
  return dark;
}

TEST_F(MainFrameTest, ToolbarIconsStayLegibleOnALightAndADarkPalette) {
  // QApplication::setPalette applies to the whole process. The palette is saved so it can be put
  // back at the end instead of carrying over into later tests in the same run.
  const QPalette original = QApplication::palette();
  QToolBar* toolbar = Frame().ToolBar();
  // The light case is whatever palette the test platform starts with, so this test does not fix
  // the light window colour.
  for (const QPalette& palette : {original, DarkPalette()}) {
    // The palette is applied before any icon is rendered, so an icon whose pixmap depends on the
    // application palette is drawn in that palette.
    QApplication::setPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    for (QAction* action : toolbar->actions()) {
      if (action->isSeparator()) continue;
      // The bound lets up to 15 in every 100 outline pixels blend into the window.
      EXPECT_GE(ContrastingShare(action->icon(), window), 0.85)
          << action->toolTip().toStdString() << " on " << window.name().toStdString();
    }
  }
  // The window in the dark palette, to look at.
  QApplication::setPalette(DarkPalette());
  // mkpath creates missing parent folders and returns true when the folder already exists, so the
  // save is not stopped by a missing directory.
  QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
  Frame().show();
  // Lets the new palette and the shown window be laid out and painted before grab() reads them.
  ProcessEvents();
  EXPECT_TRUE(Frame().grab().save(QUORVANE_BINARY_DIR "/screenshots/dark-palette-main-window.png"));
  Frame().hide();
  QApplication::setPalette(original);
}

TEST_F(MainFrameTest, PromptsComeFromTheStringTable) {
  // The expected prompts are keyed by command id and each action is fetched by id, so the order of
  // this list does not matter.
  const struct {
    int id;
    const char* prompt;
  } prompts[] = {
      {cmd::FileEncrypt, "Select A File To Be Encrypted Using Current Options"},
      {cmd::FileDecrypt, "Select A File To Be Decrypted Using Current Options"},
      {cmd::FileStatistics, "Display Encrypted File Statistics"},
      {cmd::FileUpgrade, "Turn a classic crypt into a Strong crypt under a new password"},
      {cmd::FileOptions, "Select Encryption and Decryption Options"},
      {cmd::AppAbout, "Display program information, version number and copyright"},
      {cmd::AppExit, "Quit the application."},
      {cmd::ViewToolbar, "Show or hide the toolbar"},
      {cmd::ViewStatusBar, "Show or hide the status bar"},
  };
  for (const auto& p : prompts) {
    QAction* action = Frame().ActionFor(p.id);
    // ASSERT stops the test here, because the next line would dereference a null action.
    ASSERT_NE(action, nullptr) << p.id;
    EXPECT_EQ(action->statusTip().toStdString(), p.prompt) << p.id;
    // Pointing at the item shows its prompt in the status bar's message pane.
    QStatusTipEvent tip(action->statusTip());
    QApplication::sendEvent(&Frame(), &tip);
    EXPECT_EQ(Frame().statusBar()->currentMessage(), action->statusTip());
  }
  // The two View toggles have tooltips that differ from their status-bar prompts.
  EXPECT_EQ(Frame().ActionFor(cmd::ViewToolbar)->toolTip(), "Toggle ToolBar");
  EXPECT_EQ(Frame().ActionFor(cmd::ViewStatusBar)->toolTip(), "Toggle StatusBar");
}

TEST_F(MainFrameTest, StatusBarPanesAreGreyedWhereTheLockKeysAreUnknown) {
  std::vector<std::string> panes;
  // The three lock panes are read by index, 0 to 2, in the order CAP, NUM, SCRL.
  for (int i = 0; i < 3; ++i) {
    panes.push_back(Frame().Indicator(i)->text().toStdString());
    // Offscreen there is no keyboard to ask, so no pane may claim a lock is on.
    EXPECT_FALSE(Frame().Indicator(i)->isEnabled()) << panes.back();
  }
  EXPECT_THAT(panes, ElementsAre("CAP", "NUM", "SCRL"));
}

TEST_F(MainFrameTest, ViewTogglesHideAndShowTheBars) {
  QAction* toolbar = Frame().ActionFor(cmd::ViewToolbar);
  QAction* statusBar = Frame().ActionFor(cmd::ViewStatusBar);
  // Both bars start visible with their toggles checked. If start-up left either one hidden, the
  // ASSERT stops the test, since the toggling below would then prove the opposite.
  ASSERT_TRUE(toolbar->isChecked());
  ASSERT_TRUE(statusBar->isChecked());
  // trigger() flips a checkable action's checked state and emits triggered, so one call hides a
  // bar and a second call shows it again.
  toolbar->trigger();
  statusBar->trigger();
  EXPECT_FALSE(Frame().ToolBar()->isVisible());
  EXPECT_FALSE(Frame().statusBar()->isVisible());
  EXPECT_FALSE(toolbar->isChecked());
  toolbar->trigger();
  statusBar->trigger();
  EXPECT_TRUE(Frame().ToolBar()->isVisible());
  EXPECT_TRUE(Frame().statusBar()->isVisible());
}

TEST_F(MainFrameTest, ExitClosesTheWindow) {
  // After the trigger the test can still query the frame, so Exit has to close the window without
  // ending the test process.
  Frame().ActionFor(cmd::AppExit)->trigger();
  EXPECT_FALSE(Frame().isVisible());
}

TEST_F(MainFrameTest, F1ShowsTheGuideBesideTheWindowAndEscOrCtrlWCloseIt) {
  QAction* help = Frame().ActionFor(cmd::Help);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  // Room for the guide on the right of the window.
  Frame().setGeometry(0, 0, Frame().minimumWidth(), 200);
  // setGeometry places the client area, while move places the outer frame. Calling move afterwards
  // puts the frame's title-bar corner at 0,0.
  Frame().move(0, 0);
  // Each closing key gets a freshly opened guide. The guide is looked up again in every round,
  // because the previous key may have deleted it.
  for (const QKeySequence& closing :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    SCOPED_TRACE(closing.toString().toStdString());
    help->trigger();
    // qobject_cast gives null unless the HelpWindow is a QTextBrowser, and then the ASSERT stops
    // the test. QPointer drops to null if the guide is later destroyed.
    QPointer<QTextBrowser> guide = qobject_cast<QTextBrowser*>(
        Frame().findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    const QRect screen = Frame().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(guide->frameGeometry())) << "the guide is off the screen";
    // Where the screen has room for a readable guide beside the window, it does not cover it.
    if (screen.right() - Frame().frameGeometry().right() >= 8 + 360) {
      EXPECT_FALSE(guide->frameGeometry().intersects(Frame().frameGeometry()))
          << "the guide covers the window";
    }
    EXPECT_EQ(guide->frameGeometry().top(), Frame().frameGeometry().top());
    const QString text = guide->toPlainText();
    for (const char* part : {"classic methods are keyless", "Wipe and Delete Original File",
                             "Trashed", "Options", "cannot promise"}) {
      EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    }
    // The key must reach the guide as the active window. qWaitForWindowActive waits, up to its
    // default timeout, until that is so.
    EXPECT_TRUE(QTest::qWaitForWindowActive(guide));
    QTest::keySequence(guide, closing);
    ProcessEvents();
    // Either outcome passes: the guide can be destroyed, in which case the QPointer reads null, or
    // just hidden.
    EXPECT_TRUE(guide.isNull() || !guide->isVisible()) << "the key did not close the guide";
  }
}

TEST_F(MainFrameTest, AboutBoxShowsItsCaptionAndVersionAndClosesWithOk) {
  // Creates the application and its frame before the script is armed. The Frame() call on the
  // trigger line below then reuses them.
  Frame();
  std::string version;
  ModalScript script;
  script.Dialog("About Quorvane 1.0", [&](QWidget* about) {
    EXPECT_NE(qobject_cast<CAboutDlg*>(about), nullptr);
    // The last non-empty label in findChildren order wins, so this depends on the version line
    // being the final label that has text.
    for (QLabel* label : about->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) version = label->text().toStdString();
    }
    QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
    about->grab().save(QUORVANE_BINARY_DIR "/screenshots/about-box.png");
    about->findChild<QWidget*>("IDOK")->setFocus();
    // The click slot is called by name on the child named IDOK. The callback has to end the modal
    // loop itself, or trigger() below would never return.
    QMetaObject::invokeMethod(about->findChild<QObject*>("IDOK"), "click");
  });
  script.Start();
  Frame().ActionFor(cmd::AppAbout)->trigger();
  EXPECT_TRUE(script.Done());
  // sizeof(void*) * 8 gives 64 on a 64-bit build and 32 on a 32-bit one, so the expected line
  // follows the build under test.
  EXPECT_EQ(version,
            "Quorvane Version 1.0 " + std::to_string(sizeof(void*) * 8) + " bit for Linux");
}

// A picture of the window for the record, at scale 1.
TEST_F(MainFrameTest, Screenshot) {
  // A fixed 480x320 size keeps the saved picture the same size on every run.
  Frame().resize(480, 320);
  ProcessEvents();
  const QPixmap shot = Frame().grab();
  ASSERT_FALSE(shot.isNull());
  QDir().mkpath(QUORVANE_BINARY_DIR "/screenshots");
  EXPECT_TRUE(shot.save(QUORVANE_BINARY_DIR "/screenshots/main-window-offscreen.png"));
  // The File menu as it drops down.
  QMenu* file = Frame().menuBar()->actions()[0]->menu();
  // The menu pops up at the global point just under the menu bar's left end, where a click on File
  // would drop it.
  file->popup(Frame().mapToGlobal(QPoint(0, Frame().menuBar()->height())));
  ProcessEvents();
  EXPECT_TRUE(file->grab().save(QUORVANE_BINARY_DIR "/screenshots/file-menu.png"));
  // Hidden again so the open popup does not stay on screen after this test.
  file->hide();
}

// At its narrowest the window still shows every prompt whole, left of the "CAP" pane, where
// Qt cuts the status bar's message.
TEST_F(MainFrameTest, EveryPromptFitsBesideThePanes) {
  // At minimumWidth the message area is at its smallest, so a prompt that fits here fits at any
  // width the frame allows.
  Frame().resize(Frame().minimumWidth(), 320);
  ProcessEvents();
  QStatusBar* bar = Frame().statusBar();
  // The room runs from the bar's left edge to the CAP pane's x position, less eight pixels.
  const int room = Frame().Indicator(0)->x() - 2 - 6;
  // findChildren returns every QAction under the frame, from menus and toolbar alike, so an action
  // added later with a long prompt is caught. The empty check skips separators and actions without
  // prompts.
  for (QAction* action : Frame().findChildren<QAction*>()) {
    const QString prompt = action->statusTip();
    if (prompt.isEmpty()) continue;
    // The width is measured in the status bar's own font, since that is the font the message is
    // drawn in.
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(prompt), room) << prompt.toStdString();
  }
}

}  // namespace
}  // namespace quorvane::test
