#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

/// Particles from a particle-designer plist, simulated on the CPU while the node runs (so they stand
/// still when the scene is covered) and drawn as one batch of textured quads.
///
/// A finite `duration` makes a burst: emission stops when it has passed, and the system is finished once
/// its last particle has died; with remove-on-finish set it then leaves its parent. A duration of -1
/// emits until `stopSystem`. Particles stay where they were emitted when the system moves.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity, Radius };

    /// The system described by the plist asset; a missing or broken file logs and gives an empty system
    /// that emits nothing (never null).
    static ParticleSystem* create(const std::string& plistFile);
    /// The system described by an already-read dictionary; `name` only labels log lines and textures.
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, const std::string& name);

    /// Stops emitting at once; living particles play out.
    void stopSystem();
    /// Starts emitting again from the beginning of the duration, dropping the particles alive.
    void resetSystem();
    /// True while emitting.
    bool isActive() const { return m_active; }
    /// True once emission has stopped and the last particle has died.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    int getParticleCount() const { return int(m_particles.size()); }
    int getTotalParticles() const { return m_totalParticles; }
    /// Seconds of emission, -1 for unlimited.
    float getDuration() const { return m_duration; }
    Mode getEmitterMode() const { return m_mode; }
    float getEmissionRate() const { return m_emissionRate; }
    float getLife() const { return m_life; }
    Texture2D* getTexture() const { return m_texture; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    void update(float delta) override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform,
              std::uint8_t displayedOpacity) override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

private:
    struct Particle {
        Vec2 position;  // from the emission point, in the system's units
        Vec2 origin;    // the system's position in its parent at emission
        Vec2 direction;
        float radialAcceleration = 0, tangentialAcceleration = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    bool initWithDictionary(const ValueMap& dictionary, const std::string& name);
    void loadTexture(const ValueMap& dictionary, const std::string& name);
    void emit();
    float vary(float base, float variance);

    // Emitter settings, as the plist gives them.
    Mode m_mode = Mode::Gravity;
    int m_totalParticles = 0;
    float m_duration = -1.0f;
    float m_emissionRate = 0.0f;
    float m_life = 0.0f, m_lifeVar = 0.0f;
    float m_angle = 0.0f, m_angleVar = 0.0f;
    Vec2 m_sourcePosition, m_positionVar;
    Vec2 m_gravity;
    float m_speed = 0.0f, m_speedVar = 0.0f;
    float m_radialAccel = 0.0f, m_radialAccelVar = 0.0f;
    float m_tangentialAccel = 0.0f, m_tangentialAccelVar = 0.0f;
    float m_startRadius = 0.0f, m_startRadiusVar = 0.0f, m_endRadius = 0.0f, m_endRadiusVar = 0.0f;
    float m_rotatePerSecond = 0.0f, m_rotatePerSecondVar = 0.0f;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    float m_startSize = 0.0f, m_startSizeVar = 0.0f, m_endSize = 0.0f, m_endSizeVar = 0.0f;
    float m_startSpin = 0.0f, m_startSpinVar = 0.0f, m_endSpin = 0.0f, m_endSpinVar = 0.0f;
    BlendFunc m_blend = BlendFunc::ADDITIVE;
    Texture2D* m_texture = nullptr;

    // Running state.
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;
    std::vector<Particle> m_particles;
    std::minstd_rand m_random;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
};

}  // namespace engine
