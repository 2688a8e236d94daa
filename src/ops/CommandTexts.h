#pragma once

#include "platform/CoreTexts.h"

// The texts that more than one command shows, or that a desktop shows for the commands.
namespace quorvane {

// An input that does not open, as each command says it.
inline constexpr char kOpenForEncryptionText[] =
    QUORVANE_TEXT("Core", "Cannot open file selected for encryption. Process aborted.");
inline constexpr char kOpenForDecryptionText[] =
    QUORVANE_TEXT("Core", "Unable to open file for decryption.");
inline constexpr char kOpenForUpgradeText[] =
    QUORVANE_TEXT("Core", "Unable to open file for upgrade.");
inline constexpr char kCannotCreateCryptText[] =
    QUORVANE_TEXT("Core", "Cannot create encrypted file. Process aborted.");
inline constexpr char kCannotCreateFileText[] =
    QUORVANE_TEXT("Core", "Unable to create unencrypted file.");
// The same when the folder refused a new file: %1 is why.
inline constexpr char kCannotCreateCryptInFolderText[] =
    QUORVANE_TEXT("Core", "Cannot create encrypted file. Process aborted. %1");
inline constexpr char kCannotCreateFileInFolderText[] =
    QUORVANE_TEXT("Core", "Unable to create unencrypted file. %1");
inline constexpr char kNotACryptText[] =
    QUORVANE_TEXT("Core", "The file you selected is not a Quorvane encrypted file.");
inline constexpr char kWrongPasswordText[] =
    QUORVANE_TEXT("Core", "The password you gave for this file is incorrect.");
inline constexpr char kCostlyCryptQuestion[] =
    QUORVANE_TEXT("Core",
                  "This crypt asks for a costly key derivation: about %1 seconds and %2 MiB of "
                  "memory for each password tried. Open it anyway?");
inline constexpr char kDecryptCancelledText[] =
    QUORVANE_TEXT("Core", "Decryption Operation Cancelled.");
inline constexpr char kDamagedCryptText[] = QUORVANE_TEXT(
    "Core",
    "This crypt is damaged or has been altered, so it cannot be decrypted. Nothing was written, "
    "and the crypt is kept.");
inline constexpr char kDecryptCompletedText[] =
    QUORVANE_TEXT("Core", "Decryption Process Completed.");

}  // namespace quorvane
