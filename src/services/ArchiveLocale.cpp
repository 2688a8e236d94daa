#include "services/ArchiveLocale.h"

namespace quorvane {

ArchiveLocale::ArchiveLocale() noexcept
    : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
  // Without C.UTF-8 the names go as the process's locale has them; bytes survive either way.
  if (m_utf8 != static_cast<locale_t>(nullptr)) m_previous = uselocale(m_utf8);
}

ArchiveLocale::~ArchiveLocale() {
  if (m_utf8 == static_cast<locale_t>(nullptr)) return;
  uselocale(m_previous);
  freelocale(m_utf8);
}

}  // namespace quorvane
