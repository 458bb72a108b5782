/*
 * Runs a particle effect from birth to fading. Play fires the burst and may start the steady
 * emission; each frame Simulate moves the living particles, removes the expired ones and then adds
 * those the rate owes. Draw turns each survivor into a rotated square in the world and projects
 * its corners. Burst and steady emission both go through Emit, which enforces the particle cap.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Time.h"
#include "engine/ui/Camera.h"

namespace engine {

// The state must never be zero, since the shifts would then yield zero forever; Seed turns 0 into
// 1 for this reason.
float ParticleEmitter::NextFloat() {
    // xorshift32
    std::uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and never
    // rounds up to 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::OnEnable() {
    WorldRenderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    pending_ = 0.0f;
    // Particles still alive from an earlier run stay and count towards the cap; call Clear first
    // for a fresh start.
    Emit(burstCount);
    if (emissionRate <= 0.0f || duration <= 0.0f) playing_ = false;
}

void ParticleEmitter::Stop() {
    playing_ = false;
}
void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    const Vec3 origin = transform().position();
    // Particles beyond the cap are dropped, not postponed, and a count of zero or less adds none.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = NextFloat() * 2.0f * std::numbers::pi_v<float>;
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * startSpeed, std::sin(angle) * startSpeed, 0.0f};
        p.lifetime = startLifetime > 0.0f ? startLifetime : 0.0f;
        p.rotation = startRotation;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so gravity already acts on this step's movement: from
        // rest with gravity 10, a 0.1 s step gives speed -1 and a fall of 0.1.
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += angularSpeed * seconds;
    }
    // Removing the expired first frees places under the cap for this step's new particles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    playTime_ += seconds;
    // Carrying the fraction keeps the rate right at any frame rate: at 25 per second, a 0.1 s step
    // owes 2.5, emits 2 and keeps 0.5, so the next owes 3.
    pending_ += emissionRate * seconds;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
    if (playTime_ >= duration) playing_ = false;
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEmitter::Draw(Painter& painter, const Camera& camera) {
    for (const Particle& p : particles_) {
        Color c = p.color;
        // Alpha falls in a straight line, to half at half the lifetime. The lifetime test avoids
        // dividing by zero for a particle emitted with none.
        if (fadeOut && p.lifetime > 0.0f) c.a *= 1.0f - p.age / p.lifetime;
        if (c.a <= 0.0f) continue;
        const float half = p.size * 0.5f;
        const double rad = static_cast<double>(p.rotation) * std::numbers::pi / 180.0;
        const auto cs = static_cast<float>(std::cos(rad));
        const auto sn = static_cast<float>(std::sin(rad));
        // Turns a corner offset about the particle's centre, counter-clockwise for positive
        // degrees, before projecting it.
        auto corner = [&](float x, float y) {
            const Vec3 w{p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs, p.position.z};
            return camera.WorldToScreenPoint(w).xy();
        };
        Quad q;
        q.p[0] = corner(-half, -half);
        q.p[1] = corner(half, -half);
        q.p[2] = corner(half, half);
        q.p[3] = corner(-half, half);
        painter.DrawPicture(picture_.get(), q, c);
    }
}

}  // namespace engine
