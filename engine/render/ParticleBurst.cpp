/*
 * Simulates a one-shot particle burst on the CPU. Play fills particles_ with a fresh spray,
 * Simulate moves and retires the particles, and RenderSystem turns the survivors into quads
 * through ColorAt and SizeAt. OnEnable registers the burst with RenderSystem and OnDisable removes
 * it, and that registration is what gets it moved and drawn.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

void ParticleBurst::Describe(FieldList<ParticleBurst>& f) {
    f("burstCount", &ParticleBurst::burstCount)("lifetime", &ParticleBurst::lifetime);
    f("lifetimeJitter", &ParticleBurst::lifetimeJitter)("speed", &ParticleBurst::speed);
    f("speedJitter", &ParticleBurst::speedJitter)("size", &ParticleBurst::size);
    f("endSize", &ParticleBurst::endSize)("startColor", &ParticleBurst::startColor);
    f("endColor", &ParticleBurst::endColor)("gravity", &ParticleBurst::gravity);
    f("radius", &ParticleBurst::radius)("shape", &ParticleBurst::shape);
    f("additive", &ParticleBurst::additive)("playOnEnable", &ParticleBurst::playOnEnable);
    f.Custom("texture", [](ParticleBurst& p, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        if (!j.is_string())
            return false;
        p.texture = Resources::Instance().Load<Texture2D>(j.get<std::string>());
        // A path that fails to load shows the magenta checkerboard, while a prefab without the
        // field keeps nullptr and is drawn with the soft dot.
        if (!p.texture)
            p.texture = &RenderSystem::Instance().missingTexture();
        return true;
    });
}
ENGINE_REGISTER_COMPONENT(ParticleBurst)

// Far more than any effect needs; keeps a bad prefab value from reserving gigabytes.
constexpr int kMaxBurst = 4096;

void ParticleBurst::Awake() {
    // Play uses the same clamp, so its push_backs stay within this capacity unless burstCount is
    // raised later.
    particles_.reserve(static_cast<std::size_t>(std::clamp(burstCount, 0, kMaxBurst)));
}

void ParticleBurst::OnEnable() {
    RenderSystem::Instance().Add(this);
    if (playOnEnable)
        Play();
}

void ParticleBurst::OnDisable() {
    particles_.clear();
    // Find does not create a RenderSystem just to leave it, and null means there is no list to
    // leave.
    if (RenderSystem* rs = RenderSystem::Find())
        rs->Remove(this);
}

void ParticleBurst::Play() {
    Random& random = RenderSystem::Instance().random();
    const Vector3 centre = transform()->position();
    const int count = std::clamp(burstCount, 0, kMaxBurst);
    particles_.clear();
    for (int i = 0; i < count; ++i) {
        Vector3 dirv;
        // With 16 particles the step is 22.5 degrees and the nudge at most 0.35 of it, about 7.9,
        // so neighbours never cross.
        if (shape == BurstShape::Circle) {
            // Evenly spread round the circle, each nudged a little, so small bursts look full.
            const float a = 2 * std::numbers::pi_v<float> * (i + random.Range(-0.35f, 0.35f)) /
                            static_cast<float>(std::max(count, 1));
            dirv = Vector3(std::cos(a), std::sin(a), 0);
        } else {
            // A uniform height plus a uniform angle spreads directions evenly over the sphere; two
            // uniform angles would crowd the poles.
            const float zc = random.Range(-1.0f, 1.0f);
            const float a = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
            const float r = std::sqrt(std::max(0.0f, 1 - zc * zc));
            dirv = Vector3(r * std::cos(a), r * std::sin(a), zc);
        }
        const float jitterS = Clamp01(speedJitter), jitterL = Clamp01(lifetimeJitter);
        Particle p;
        p.position = centre + dirv * radius;
        p.velocity = dirv * speed * random.Range(1 - jitterS, 1.0f);
        p.age = 0;
        // The floor keeps life above zero, since ColorAt and SizeAt divide by it.
        p.life = std::max(lifetime * random.Range(1 - jitterL, 1.0f), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() {
    particles_.clear();
}

void ParticleBurst::Simulate(float dt) {
    if (particles_.empty() || dt <= 0)
        return;
    const Vector3 fall(0, -9.81f * gravity * dt, 0);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // this frame; order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }
}

Color ParticleBurst::ColorAt(const Particle& p) const {
    return glm::mix(startColor, endColor, Clamp01(p.age / p.life));
}

float ParticleBurst::SizeAt(const Particle& p) const {
    return Lerp(size, endSize, Clamp01(p.age / p.life));
}

}  // namespace engine
