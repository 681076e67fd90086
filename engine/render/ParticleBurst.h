#pragma once

#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Texture2D;

enum class BurstShape { Circle, Sphere };

template <>
struct EnumNames<BurstShape> {
    static constexpr std::pair<BurstShape, const char*> kNames[] = {{BurstShape::Circle, "Circle"},
                                                                    {BurstShape::Sphere, "Sphere"}};
};

// A one-shot spray of camera-facing particles for effects (a fusion pop, a bomb blast). Each
// Play() throws burstCount particles out from the object's position; they fly, fall under
// gravity, shrink from size to endSize and fade from startColor to endColor over their life.
// The particle store is sized once, so replaying a pooled effect allocates nothing.
// Prefab fields: every public field below by its name; "texture" is a texture resource path
// (default: a soft round dot).
class ParticleBurst : public ComponentOf<ParticleBurst> {
public:
    int burstCount = 16;
    float lifetime = 0.6f;        // seconds
    float lifetimeJitter = 0.3f;  // each particle lives lifetime * (1 - jitter .. 1)
    float speed = 3;              // world units per second
    float speedJitter = 0.5f;     // each particle flies at speed * (1 - jitter .. 1)
    float size = 0.25f;           // world units across, at birth
    float endSize = 0.1f;         // at death
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0;                      // multiples of 9.81 downwards
    float radius = 0;                       // particles start this far out from the centre
    BurstShape shape = BurstShape::Circle;  // Circle: in the xy plane, facing the camera
    bool additive = false;
    bool playOnEnable = true;
    const Texture2D* texture = nullptr;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float life;
    };

    static void Describe(FieldList<ParticleBurst>& f);

    void Play();
    void Stop();  // removes every live particle
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the particles on by dt seconds of game time; the render system calls it each frame.
    void Simulate(float dt);
    // Colour and size of a particle at its age.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Particle> particles_;
};

}  // namespace engine
