#pragma once

#include <cstddef>

namespace engine::slabs {

// Places for objects and components, which scenes make and free by the thousand. A place comes
// from a slab of places of its size (rounded up to 16 bytes), so freeing one is a push on a list
// and a scene's objects lie close together; sizes above kLargest go to the general allocator.
// Each thread keeps its own lists of free places. Slabs last for the run. Under the address
// sanitizer a free place is poisoned, so a use after free is still caught.
inline constexpr std::size_t kLargest = 512;

void* Take(std::size_t size);
// `size` is the one the place was taken with.
void Give(void* place, std::size_t size) noexcept;

// An allocator for the small lists objects keep (their components): from the same slabs.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding converts
    T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::slabs
