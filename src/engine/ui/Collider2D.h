#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace engine {

// A 2D area of an object that ray casts find (a fighter's tap target). Live colliders are known to
// Physics2D from their enabling on.
class Collider2D : public Component {
public:
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o) { offset_ = o; }
    virtual bool OverlapPoint(Vec2 world) const = 0;
    std::uint64_t sequence() const { return sequence_; }

    static const std::vector<Collider2D*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 offset_{};
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
