// Life tokens and their counts share one block of the engine's pool.
#include <memory>

#include "platform/object/block_pool.h"
#include "platform/object/ref.h"

namespace platform {

std::shared_ptr<LifeToken> makeLifeToken() {
  return std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>());
}

}  // namespace platform
