/*
 * Backs SecretBuffer with an anonymous private mapping sized in whole pages. The constructor maps,
 * locks and excludes it from dumps, every size-reducing method zeroes the bytes it drops, and
 * Release zeroes the whole mapping before unlocking and unmapping it. Moves hand the mapping over
 * and leave the source empty, so only one buffer releases it.
 */
#include "platform/Secret.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace quorvane {

namespace {

std::size_t PageSize() noexcept {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace

SecretBuffer::SecretBuffer(std::size_t capacity) {
  const std::size_t page = PageSize();
  // Rounds up to whole pages, at least one: a capacity of 0 still maps a page, and 5000 with
  // 4096-byte pages maps 8192.
  m_mapped = std::max<std::size_t>(1, (capacity + page - 1) / page) * page;
  void* pages = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  m_data = static_cast<char*>(pages);
  // The capacity is the mapped size, so a buffer asked for 10 bytes accepts up to a page.
  m_capacity = m_mapped;
  // Both are best effort: the lock fails beyond RLIMIT_MEMLOCK, which still leaves a working
  // buffer, only one the system may swap out.
  m_locked = mlock(m_data, m_mapped) == 0;
  madvise(m_data, m_mapped, MADV_DONTDUMP);
}

SecretBuffer SecretBuffer::From(std::string_view bytes) {
  SecretBuffer buffer(bytes.size());
  buffer.assign(bytes);
  return buffer;
}

SecretBuffer::~SecretBuffer() {
  Release();
}

SecretBuffer::SecretBuffer(SecretBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)),
      m_locked(std::exchange(other.m_locked, false)) {}

SecretBuffer& SecretBuffer::operator=(SecretBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_mapped = std::exchange(other.m_mapped, 0);
    m_locked = std::exchange(other.m_locked, false);
  }
  return *this;
}

SecretBuffer SecretBuffer::Copy() const {
  // Sized by capacity, not size, so the copy accepts as much as the original.
  SecretBuffer copy(m_capacity);
  copy.assign(view());
  return copy;
}

bool SecretBuffer::push_back(char byte) noexcept {
  if (m_size >= m_capacity) return false;
  m_data[m_size++] = byte;
  return true;
}

bool SecretBuffer::append(std::string_view bytes) noexcept {
  // Compared against the room left, which cannot wrap since m_size never exceeds m_capacity.
  if (bytes.size() > m_capacity - m_size) return false;
  if (!bytes.empty()) memcpy(m_data + m_size, bytes.data(), bytes.size());
  m_size += bytes.size();
  return true;
}

bool SecretBuffer::assign(std::string_view bytes) noexcept {
  if (bytes.size() > m_capacity) return false;
  clear();
  return append(bytes);
}

void SecretBuffer::resize(std::size_t size) noexcept {
  const std::size_t kept = std::min(size, m_capacity);
  // Only bytes dropped by shrinking are zeroed; growing keeps what was written into data()
  // directly.
  if (kept < m_size) explicit_bzero(m_data + kept, m_size - kept);
  m_size = kept;
}

void SecretBuffer::pop_back() noexcept {
  if (m_size == 0) return;
  m_data[--m_size] = '\0';
  explicit_bzero(m_data + m_size, 1);
}

void SecretBuffer::clear() noexcept {
  if (m_size > 0) explicit_bzero(m_data, m_size);
  m_size = 0;
}

void SecretBuffer::Release() noexcept {
  if (m_data == nullptr) return;
  // The whole mapping is zeroed, since direct writes to data() may lie past m_size.
  explicit_bzero(m_data, m_mapped);
  if (m_locked) munlock(m_data, m_mapped);
  munmap(m_data, m_mapped);
  m_data = nullptr;
  m_size = m_capacity = m_mapped = 0;
  m_locked = false;
}

void ClearSecret(std::string& secret) noexcept {
  // Bytes of an earlier, longer content may lie past size(), so the whole capacity is zeroed.
  if (secret.capacity() > 0) explicit_bzero(secret.data(), secret.capacity());
  secret.clear();
}

}  // namespace quorvane
