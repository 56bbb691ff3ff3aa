// Life tokens and their counts share one block of the engine's pool.
#include <memory>

#include "platform/object/block_pool.h"
#include "platform/object/ref.h"

namespace platform {

namespace {

template <class T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { giveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TokenAllocator<U>&) const {
    return true;
  }
};

}  // namespace

std::shared_ptr<LifeToken> makeLifeToken() {
  return std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>());
}

}  // namespace platform
