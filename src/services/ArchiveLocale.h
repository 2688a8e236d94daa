#pragma once

#include <locale.h>

namespace quorvane {

// While it lives, the calling thread converts names as UTF-8 (C.UTF-8), whatever the process's
// locale: libarchive then writes names that are valid UTF-8 as the pax standard wants them, and
// any other name byte for byte (hdrcharset=BINARY), and reads both back as the same bytes.
class ArchiveLocale {
 public:
  ArchiveLocale() noexcept;
  ~ArchiveLocale();
  ArchiveLocale(const ArchiveLocale&) = delete;
  ArchiveLocale& operator=(const ArchiveLocale&) = delete;

 private:
  locale_t m_utf8 = static_cast<locale_t>(nullptr);
  locale_t m_previous = static_cast<locale_t>(nullptr);
};

}  // namespace quorvane
