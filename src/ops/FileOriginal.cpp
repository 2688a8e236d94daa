/*
 * Wraps one opened file as an Original. The constructor takes the file's identity once and builds
 * a PlainSource from it. Its read callback reads at any offset. Its unchanged callback fails once
 * a read came short or the file's identity moved from the one taken here. The wipe and delete goes
 * through WipeAndDeleteOriginal against that same identity, so the file that was read is the file
 * that is checked.
 */
#include <atomic>
#include <cstring>
#include <memory>

#include "ops/Original.h"
#include "ops/OriginalWipe.h"
#include "platform/CFile.h"
#include "platform/FileIdentity.h"

namespace quorvane {

namespace {

class OneFileOriginal final : public Original {
 public:
  OneFileOriginal(std::unique_ptr<CFile> file, const std::string& name)
      : m_file(std::move(file)), m_encrypted(IdentityOf(*m_file)) {
    // A read that comes short (the file shrank) is marked, and its missing bytes read as zeros.
    m_source.name = name;
    m_source.length = m_encrypted.length;
    m_source.stamp = ReadFileStamp(*m_file);
    m_source.path = m_file->GetFilePath();
    const auto cut = std::make_shared<std::atomic<bool>>(false);
    CFile& original = *m_file;
    // The callback holds the CFile by reference, so it is valid only while this object, which owns
    // m_file, lives; cut is shared with the unchanged check.
    m_source.read = [&original, cut](std::uint64_t offset, unsigned char* buffer,
                                     std::size_t count) {
      const std::size_t got = original.ReadAt(buffer, count, offset);
      if (got == count) return;
      // A short read marks the source as cut, so it counts as changed even if its identity matches
      // again later.
      cut->store(true);
      // For example, with count 4096 and got 1000, bytes 1000 to 4095 of the buffer become zeros.
      std::memset(buffer + got, 0, count - got);
    };
    m_source.unchanged = [&original, cut, encrypted = m_encrypted] {
      return !cut->load() && IdentityOf(original).Unchanged(encrypted);
    };
    m_source.file = m_file.get();
  }

  const PlainSource& Source() const override { return m_source; }
  unsigned CryptPermissions() const override { return m_file->GetPermissions(); }

  bool WipeAndDelete(bool cryptGivesBack, const std::string& cryptName, Desktop& desktop) override {
    return WipeAndDeleteOriginal(*m_file, m_encrypted, cryptGivesBack, cryptName, desktop);
  }

  void Close() override { m_file->Close(); }

 private:
  std::unique_ptr<CFile> m_file;
  // What the wipe checks against: only the file that was read is ever wiped.
  FileIdentity m_encrypted;
  PlainSource m_source;
};

}  // namespace

std::unique_ptr<Original> FileOriginal(std::unique_ptr<CFile> original, const std::string& name) {
  return std::make_unique<OneFileOriginal>(std::move(original), name);
}

}  // namespace quorvane
