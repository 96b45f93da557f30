#pragma once
// Private to the physics folder: Bullet's heap. Bullet allocates while it steps (a broadphase node
// when a moved box leaves its fattened bounds, a contact manifold when a pair starts to touch);
// through this pool those blocks are reused from a free list a size, so a world in steady state
// makes no call to the C heap.

namespace vh::detail {

// Routes Bullet's allocations through the pool; the first call does it, later ones nothing. Blocks
// Bullet took from the C heap before stay valid: the pool knows its own addresses and hands anything
// else back to free().
void UseBulletPool();

}  // namespace vh::detail
