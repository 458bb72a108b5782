#pragma once

#include <cstdint>
#include <vector>

#include "engine/MathTypes.h"
#include "engine/ui/Picture.h"
#include "engine/ui/WorldRenderer.h"

namespace engine {

// A small particle effect: a burst of particles when it plays (on enabling, unless playOnEnable is
// off), optionally followed by a steady rate while `duration` lasts. Particles start at the object's
// position, fly in random directions at startSpeed, fall with gravity, turn at angularSpeed and fade
// out over their lifetime. They live in the world, so moving the object leaves them behind. Uses its
// own random sequence, so effects never change the game's random numbers.
class ParticleEmitter : public WorldRenderer {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;  // degrees
        float size = 0.1f;
        Color color;
    };

    int burstCount = 10;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 1.0f;     // world units per second
    float startSize = 0.1f;      // world units
    float startRotation = 0.0f;  // degrees
    float angularSpeed = 0.0f;   // degrees per second
    Color startColor = Color::White();
    float gravity = 0.0f;       // world units per second squared, pulling down
    float emissionRate = 0.0f;  // particles per second after the burst
    float duration = 0.0f;      // seconds of steady emission
    bool fadeOut = true;
    bool playOnEnable = true;
    int maxParticles = 500;

    const PictureRef& picture() const { return picture_; }
    void SetPicture(PictureRef p) { picture_ = std::move(p); }
    void Seed(std::uint32_t seed) { random_ = seed == 0 ? 1 : seed; }

    void Play();  // a new burst and a new period of steady emission
    void Stop();  // no more new particles; the living ones go on
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles by `seconds` (the emitter does it each frame with the frame time).
    void Simulate(float seconds);

    void Draw(Painter& painter, const Camera& camera) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float NextFloat();  // [0, 1)

    PictureRef picture_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float pending_ = 0.0f;  // fractional particles owed by the rate
    std::uint32_t random_ = 0x9E3779B9u;
};

}  // namespace engine
