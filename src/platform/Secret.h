#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// Bytes that must leave no trace: a password from where it is typed to its signature or key.
//
// The bytes live in pages of their own, locked in memory where the limit allows (so they are
// not written to swap) and left out of core dumps. The capacity is fixed when the buffer is
// made, so growing never leaves a copy behind in freed memory; an append that does not fit
// fails instead. Every byte is overwritten before the pages go back. Not copyable: a copy is
// made only on purpose, with Copy().
class SecretBuffer {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  explicit SecretBuffer(std::size_t capacity = kDefaultCapacity);
  // A buffer holding bytes (for bytes that are not secret themselves, or already exposed).
  static SecretBuffer From(std::string_view bytes);
  ~SecretBuffer();
  SecretBuffer(SecretBuffer&& other) noexcept;
  SecretBuffer& operator=(SecretBuffer&& other) noexcept;
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;

  SecretBuffer Copy() const;

  std::size_t size() const noexcept { return m_size; }
  std::size_t capacity() const noexcept { return m_capacity; }
  bool empty() const noexcept { return m_size == 0; }
  const char* data() const noexcept { return m_data; }
  char* data() noexcept { return m_data; }
  std::string_view view() const noexcept { return {m_data, m_size}; }
  // Whether the pages are locked in memory (false where the limit did not allow it).
  bool locked() const noexcept { return m_locked; }

  // False, changing nothing, when the bytes do not fit.
  bool push_back(char byte) noexcept;
  bool append(std::string_view bytes) noexcept;
  bool assign(std::string_view bytes) noexcept;
  // Sets the size after bytes were written into data() directly (at most the capacity).
  void resize(std::size_t size) noexcept;
  void pop_back() noexcept;
  // Overwrites every byte that was held and empties the buffer.
  void clear() noexcept;

  friend bool operator==(const SecretBuffer& a, const SecretBuffer& b) noexcept {
    return a.view() == b.view();
  }

 private:
  void Release() noexcept;

  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
  std::size_t m_mapped = 0;
  bool m_locked = false;
};

// Overwrites the bytes a string ever held (its whole capacity), then empties it. For the text
// that a library hands over in its own string type before the bytes reach a SecretBuffer.
void ClearSecret(std::string& secret) noexcept;

}  // namespace quorvane
