// The guide's window as a screen reader sees it, without a screen reader: a document of headings,
// paragraphs and links, each named, whose links can be followed.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QScrollBar>
#include <algorithm>

#include "GuiTest.h"
#include "dialogs/HelpWindow.h"

namespace quorvane::test {
namespace {

using HelpAccessibility = GuiTest;

TEST_F(HelpAccessibility, TheGuideIsADocumentOfNamedHeadingsParagraphsAndLinks) {
  HelpWindow help;
  help.show();
  // The interface for the help window itself; its children are the guide's parts as the
  // accessibility layer reports them.
  QAccessibleInterface* document = QAccessible::queryAccessibleInterface(&help);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->role(), QAccessible::Document);
  EXPECT_EQ(document->text(QAccessible::Name), "Quorvane Help");
  std::vector<std::string> headings;
  QAccessibleInterface* link = nullptr;
  int paragraphs = 0;
  for (int index = 0; index < document->childCount(); ++index) {
    QAccessibleInterface* part = document->child(index);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(document->indexOfChild(part), index);
    // Scroll bars are exempt from the parent check; every other part must report the document as
    // its parent.
    if (part->role() != QAccessible::ScrollBar) {
      EXPECT_EQ(part->parent(), document);
    }
    // Every part, scroll bars included, must carry a name that is not blank.
    EXPECT_FALSE(part->text(QAccessible::Name).trimmed().isEmpty())
        << "part " << index << " has no name";
    switch (part->role()) {
      case QAccessible::Heading:
        headings.push_back(part->text(QAccessible::Name).toStdString());
        break;
      case QAccessible::Paragraph:
        ++paragraphs;
        break;
      case QAccessible::Link:
        // Only a link whose description starts with '#' points inside the guide; the last such
        // link found is the one followed below.
        if (part->text(QAccessible::Description).startsWith(u'#')) link = part;
        break;
      case QAccessible::ScrollBar:
        break;
      default:
        // Any role besides these four fails the test, so the document holds nothing else.
        ADD_FAILURE() << "a part of role " << part->role();
    }
  }
  EXPECT_GT(paragraphs, 10);
  EXPECT_NE(std::find(headings.begin(), headings.end(), "Commands"), headings.end());
  EXPECT_NE(std::find(headings.begin(), headings.end(), "Enter Decryption Password"),
            headings.end());
  EXPECT_FALSE(help.verticalScrollBar()->accessibleName().isEmpty());

  // A link within the guide goes to its section.
  ASSERT_NE(link, nullptr);
  QAccessibleActionInterface* action = link->actionInterface();
  ASSERT_NE(action, nullptr);
  // The description without its leading '#', which is the fragment the browser's source should end
  // up at.
  const QString target = link->text(QAccessible::Description).mid(1);
  // The link is followed through its accessibility press action, as a screen reader would follow
  // it, not by a mouse click.
  action->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(help.source().fragment(), target);
}

}  // namespace
}  // namespace quorvane::test
