// Files dropped on the main window.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "AppTest.h"
#include "app/CMainFrame.h"
#include "platform/CFile.h"
#include "support/FileFaults.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;

// Sends drag-enter and drop events straight to the main window instead of performing a real drag,
// with the scripted desktop answering the dialogs.
class DropTest : public AppTest {
 protected:
  // Drops the files on the middle of the main window, as the desktop would.
  bool Drop(const std::vector<std::string>& names) {
    // Both events only point at this data, so it must outlive both sendEvent calls.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& name : names)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(name)));
    data.setUrls(urls);
    CMainFrame* frame = m_app->MainFrame();
    const QPointF middle(frame->width() / 2.0, frame->height() / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    // A refused drag-enter means the window takes no drop, so no drop is sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    // Runs the work the drop queued before the result and the record are checked.
    ProcessEvents();
    return drop.isAccepted();
  }
};

TEST_F(DropTest, OnlyTheFirstOfThreeFilesIsDispatched) {
  const std::string first = MakeFile("first.txt", "plain");
  const std::string second = MakeFile("second.crp", kCryptProbe);
  const std::string third = MakeFile("third.txt", "plain");
  Start({});
  // The name dialog is cancelled, so the record shows only the first file; the second and third
  // leave no record and no pending file.
  m_desktop.AnswerEncryptNames(std::nullopt);
  EXPECT_TRUE(Drop({first, second, third}));
  EXPECT_THAT(m_desktop.Record(), ElementsAre("restore window", "encrypt names locked=" + first));
  EXPECT_TRUE(m_app->State().m_strPendingFile.empty());
}

TEST_F(DropTest, ADroppedCryptGoesToTheDecryptionPassword) {
  // The file is named like a picture but starts with kCryptProbe, so it is recognized as a crypt
  // by its bytes and not by its extension.
  const std::string crypt = MakeFile("holiday.jpg", kCryptProbe);
  Start({});
  m_desktop.AnswerDecryptPassword(std::nullopt);
  EXPECT_TRUE(Drop({crypt}));
  EXPECT_THAT(m_desktop.Record(),
              ElementsAre("restore window", "decrypt password",
                          "message information: Decryption Operation Cancelled."));
}

// A dropped folder goes straight to its password, and becomes FOLDER.crp beside it.
TEST_F(DropTest, ADroppedFolderIsEncrypted) {
  const std::string folder = m_dir / "a folder";
  std::filesystem::create_directory(folder);
  WriteFileBytes(folder + "/inside.txt", "inside");
  Start({});
  // The folder skips the name dialog: the first recorded entry restores the window and the second
  // asks for a Strong password.
  m_desktop.AnswerEncryptPassword("kestrel-quiet-harbour-41");
  EXPECT_TRUE(Drop({folder}));
  ASSERT_GE(m_desktop.Record().size(), 2u);
  EXPECT_EQ(m_desktop.Record()[1], "encrypt password (Strong)");
  EXPECT_EQ(ReadFileBytes(folder + ".crp").substr(18, 1), "\x02") << "a folder crypt";
  // Encrypting the folder leaves its contents in place.
  EXPECT_EQ(ReadFileBytes(folder + "/inside.txt"), "inside");
}

// A file error ends the operation it hits, is reported, and the program goes on.
TEST_F(DropTest, AFileErrorIsReportedAndTheWindowGoesOn) {
  const std::string plain = MakeFile("plain.txt", "some text");
  const std::string crypt = m_dir / "plain.crp";
  Start({});
  m_desktop.AnswerEncryptNames(FileNames{plain, crypt});
  m_desktop.AnswerEncryptPassword("secret");
  SetWriteFault(0);
  EXPECT_TRUE(Drop({plain}));
  // The fault is cleared right after the drop so that later file reads in this test work normally.
  SetWriteFault(std::nullopt);
  ASSERT_FALSE(m_desktop.Record().empty());
  // The message names the crypt being written, not the dropped file.
  EXPECT_EQ(m_desktop.Record().back(), "file error: Disk full while accessing " + crypt + ".");
  // The original file is unchanged after the failed encryption.
  EXPECT_EQ(ReadFileBytes(plain), "some text");
  EXPECT_TRUE(m_app->MainFrame()->isVisible());
  EXPECT_TRUE(m_app->State().m_strPendingFile.empty());

  // A second drop after the error shows that the window still takes drops and dispatches them as
  // before.
  m_desktop.ClearRecord();
  m_desktop.AnswerEncryptNames(std::nullopt);
  EXPECT_TRUE(Drop({plain}));
  EXPECT_THAT(m_desktop.Record(), ElementsAre("restore window", "encrypt names locked=" + plain));
}

TEST_F(DropTest, ADropWithoutALocalFileIsNotTaken) {
  Start({});
  QMimeData data;
  // A remote URL is not a local file, so the drag-enter is refused and the desktop records
  // nothing.
  data.setUrls({QUrl("https://example.org/a.crp")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m_app->MainFrame(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_TRUE(m_desktop.Record().empty());
}

}  // namespace
}  // namespace quorvane::test
