#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "methods/StrongRoutines.h"

namespace quorvane {

class CFile;
class Desktop;

// What a new Strong crypt needs once the original is open: fresh parameters, the key derived
// from the password, and the original's name, length, mode and time.
struct StrongEncryption {
  strong::Parameters parameters;
  strong::Key key;
  strong::FileInfo info;
};

// Derives the key for a new crypt of an original described by info. nullopt, the user told,
// when the derivation's memory cannot be had.
std::optional<StrongEncryption> PrepareStrongEncryption(std::string_view password,
                                                        strong::FileInfo info, Desktop& desktop);
// The same for the open original: its name as given, its length, mode and time.
std::optional<StrongEncryption> PrepareStrongEncryption(std::string_view password,
                                                        const CFile& original,
                                                        const std::string& originalName,
                                                        Desktop& desktop);

// Writes the whole crypt into the empty target under a progress meter, the original's bytes
// taken from read (the meter shows sourcePath). 1 when done, 0 when cancelled (the user told,
// as by every method routine).
int EncryptStrongCrypt(const StrongEncryption& encryption, const strong::PlainReader& read,
                       const std::string& sourcePath, CFile& target, Desktop& desktop);
// The same with the bytes read from the open original.
int EncryptStrongCrypt(const StrongEncryption& encryption, CFile& original, CFile& target,
                       Desktop& desktop);

// The read-back before a wipe: the crypt decrypts, chunk by verified chunk, to the bytes the
// open original now holds. Read failures propagate.
bool StrongCryptGivesBackOriginal(CFile& crypt, const StrongEncryption& encryption,
                                  CFile& original);

// Checks a Strong crypt for the typed password before any output exists: a wrong password,
// a damaged header or information chunk, a later format or a lack of memory are told to the
// user, and nullopt comes back.
std::optional<strong::OpenedCrypt> OpenStrongCrypt(CFile& crypt, std::string_view password,
                                                   Desktop& desktop);

enum class StrongDecryptEnd { Done, Cancelled, Damaged };

// Decrypts the body into the empty target under a progress meter; a cancel and damage are told
// to the user. Only Done leaves a target that may be revealed.
StrongDecryptEnd DecryptStrongCrypt(const strong::OpenedCrypt& opened, CFile& crypt, CFile& target,
                                    Desktop& desktop);

// The same into an output that takes its bytes only in order (standard output, a pipe). Each
// chunk is authenticated before its bytes are written, so damage cuts the output short at the
// first chunk that fails, and only authentic bytes have gone out.
StrongDecryptEnd DecryptStrongCryptToStream(const strong::OpenedCrypt& opened, CFile& crypt,
                                            CFile& output, Desktop& desktop);

// The message for a Strong crypt that fails its check.
inline constexpr char kStrongDamagedText[] =
    "This crypt is damaged or has been altered, so it cannot be decrypted. Nothing was written, "
    "and the crypt is kept.";
// The same when the bytes before the damage have already gone to a stream.
inline constexpr char kStrongDamagedStreamText[] =
    "This crypt is damaged or has been altered, so it cannot be decrypted. The output stops "
    "where the damage was found: what was written before it is authentic but incomplete. The "
    "crypt is kept.";

}  // namespace quorvane
