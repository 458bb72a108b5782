#include "engine/Slabs.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/AddressSanitizer.h"

#if GUILDHALL_ADDRESS_SANITIZER
#define GUILDHALL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define GUILDHALL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define GUILDHALL_POISON(at, size) ((void)(at), (void)(size))
#define GUILDHALL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace engine::slabs {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kSizes = kLargest / kStep;
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreePlace {
    FreePlace* next;
};

// The free places of each size, threaded through the places themselves.
thread_local FreePlace* freePlaces[kSizes] = {};

// Listed where a leak check finds them; never freed, as objects may outlive the statics.
void KeepSlab(void* slab) {
    static std::mutex* mutex = new std::mutex;
    static std::vector<void*>* slabs = new std::vector<void*>;
    std::lock_guard lock(*mutex);
    slabs->push_back(slab);
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t index = (size - 1) / kStep;
    FreePlace*& head = freePlaces[index];
    if (head == nullptr) {
        const std::size_t placeBytes = (index + 1) * kStep;
        const std::size_t count = kSlabBytes / placeBytes;
        char* slab = static_cast<char*>(::operator new(count* placeBytes));
        KeepSlab(slab);
        // Handed out in address order.
        for (std::size_t i = count; i-- > 0;) {
            auto* place = reinterpret_cast<FreePlace*>(slab + i * placeBytes);
            place->next = head;
            head = place;
        }
        GUILDHALL_POISON(slab, count * placeBytes);
    }
    FreePlace* place = head;
    GUILDHALL_UNPOISON(place, (index + 1) * kStep);
    head = place->next;
    return place;
}

void Give(void* place, std::size_t size) noexcept {
    if (place == nullptr) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(place);
        return;
    }
    const std::size_t index = (size - 1) / kStep;
    auto* free = static_cast<FreePlace*>(place);
    free->next = freePlaces[index];
    freePlaces[index] = free;
    GUILDHALL_POISON(place, (index + 1) * kStep);
}

}  // namespace engine::slabs
