/*
 * Keeps the shared list of enabled colliders. Enabling stamps a new, higher sequence number and
 * appends, so a collider that is re-enabled moves behind the others.
 */
#include "engine/ui/Collider2D.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

std::uint64_t g_sequence = 0;

}  // namespace

const std::vector<Collider2D*>& Collider2D::All() {
    return Registry();
}

void Collider2D::OnEnable() {
    sequence_ = ++g_sequence;
    Registry().push_back(this);
}

void Collider2D::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace engine
