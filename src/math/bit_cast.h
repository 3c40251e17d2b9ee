#pragma once
// The bits of one value as another type of the same size: std::bit_cast,
// which not every standard library has yet (emscripten's libc++ 13 lacks
// it), through the compiler's builtin that std::bit_cast itself is made of.
#include <type_traits>

namespace math {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast: the sizes differ");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast: only trivially copyable types");
  return __builtin_bit_cast(To, from);
}

}  // namespace math
