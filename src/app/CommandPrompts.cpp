/*
 * Maps command ids to their English prompts and splits the translated prompt into the status-bar
 * text and the tooltip. The strings are marked with QT_TRANSLATE_NOOP under the
 * "quorvane::CMainFrame" context, so TranslatedPrompt must look them up under that same context to
 * find their translations.
 */
#include "app/CommandPrompts.h"

#include <QCoreApplication>

#include "app/CommandIds.h"

namespace quorvane {

const char* CommandPrompt(int commandId) {
  switch (commandId) {
    case cmd::FileEncrypt:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame",
                               "Select A File To Be Encrypted Using Current Options\nEncrypt");
    case cmd::FileEncryptFolder:
      return QT_TRANSLATE_NOOP(
          "quorvane::CMainFrame",
          "Select A Folder To Be Encrypted Into One Strong Crypt\nEncrypt Folder");
    case cmd::FileDecrypt:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame",
                               "Select A File To Be Decrypted Using Current Options\nDecrypt");
    case cmd::FileStatistics:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame", "Display Encrypted File Statistics\nStats");
    case cmd::FileUpgrade:
      return QT_TRANSLATE_NOOP(
          "quorvane::CMainFrame",
          "Turn a classic crypt into a Strong crypt under a new password\nUpgrade");
    case cmd::FileOptions:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame",
                               "Select Encryption and Decryption Options\nOptions");
    case cmd::AppAbout:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame",
                               "Display program information, version number and copyright\nAbout");
    case cmd::Help:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame", "Open the Quorvane user guide\nHelp");
    case cmd::AppExit:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame", "Quit the application.\nExit");
    case cmd::ViewToolbar:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame", "Show or hide the toolbar\nToggle ToolBar");
    case cmd::ViewStatusBar:
      return QT_TRANSLATE_NOOP("quorvane::CMainFrame",
                               "Show or hide the status bar\nToggle StatusBar");
    // Ids without a prompt, such as FileOpen and ContextHelp, give an empty string, so both the
    // status text and the tooltip come out empty.
    default:
      return "";
  }
}

namespace {

QString TranslatedPrompt(int commandId) {
  return QCoreApplication::translate("quorvane::CMainFrame", CommandPrompt(commandId));
}

}  // namespace

QString StatusPrompt(int commandId) {
  // Field 0 is the text before the first line break; a prompt without a break is returned whole.
  return TranslatedPrompt(commandId).section(u'\n', 0, 0);
}

QString ToolTipText(int commandId) {
  // Field 1 is the text between the first and the second line break; a prompt with no break gives
  // an empty string.
  return TranslatedPrompt(commandId).section(u'\n', 1, 1);
}

}  // namespace quorvane
