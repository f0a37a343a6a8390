/*
 * Turns a particle-designer dictionary into emitter settings, simulates the particles frame by
 * frame and hands them to the renderer as one batch of textured quads. Creation reads every
 * setting once, finds or decodes the texture and schedules the per-frame update. From then on
 * update adds particles, ages and moves them, and erases the dead, while draw only reads what
 * update left behind. Both work on m_particles, whose size never passes m_totalParticles. Settings
 * marked as variance are applied per particle at emission, and the rates of change are fixed there
 * too, so update needs no random numbers for living particles.
 */
#include "engine/nodes/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/PlistReader.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {

// One index buffer of 16-bit indices holds this many quads.
constexpr int maxParticles = 16000;
// An embedded picture never inflates past this.
constexpr size_t maxEmbeddedBytes = 32u << 20;

// A missing key gives the fallback, so a sparse dictionary still yields a complete set of
// settings.
float number(const ValueMap& dictionary, const char* key, float fallback = 0.0f) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? fallback : it->second.asFloat();
}

// A whole number from the file; out-of-range and non-numbers saturate instead of being undefined.
int whole(const ValueMap& dictionary, const char* key, int fallback = 0) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? fallback : it->second.asInt();
}

// The prefix is joined with the channel name, so "startColor" reads "startColorRed",
// "startColorGreen" and so on. A channel that is absent becomes 0, alpha included.
Color4F colour(const ValueMap& dictionary, const std::string& prefix) {
    return {number(dictionary, (prefix + "Red").c_str()), number(dictionary, (prefix + "Green").c_str()),
            number(dictionary, (prefix + "Blue").c_str()), number(dictionary, (prefix + "Alpha").c_str())};
}

// Maps the OpenGL blend constants found in the file to the engine's own factors. Values outside
// this list take the caller's fallback, which differs for source and destination.
BlendFactor blendFactor(int glEnum, BlendFactor fallback) {
    switch (glEnum) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x300:
            return BlendFactor::SrcColor;
        case 0x301:
            return BlendFactor::OneMinusSrcColor;
        case 0x302:
            return BlendFactor::SrcAlpha;
        case 0x303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x304:
            return BlendFactor::DstAlpha;
        case 0x305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x306:
            return BlendFactor::DstColor;
        case 0x307:
            return BlendFactor::OneMinusDstColor;
        default:
            return fallback;
    }
}

// Collects six bits per character and emits a byte whenever eight are ready. For "TQ==", T is 19
// and Q is 16, giving 12 bits; the top eight are 77, the letter M, and the remaining four are
// dropped.
std::string decodeBase64(const std::string& text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        // The URL-safe alphabet is accepted next to the standard one, so either spelling of 62 and
        // 63 decodes alike.
        if (c == '+' || c == '-')
            return 62;
        if (c == '/' || c == '_')
            return 63;
        return -1;
    };
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int value = sextet(c);
        // Line breaks, spaces and the "=" padding are skipped rather than treated as errors, since
        // long base64 text in a plist is often wrapped.
        if (value < 0) {
            continue;
        }
        // Old bits fall off the top of the unsigned buffer, which is harmless because only the
        // lowest 12 at most are still waiting to be written.
        buffer = (buffer << 6) | uint32_t(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Embedded pictures are gzip or zlib streams, or plain PNG bytes.
std::optional<std::string> inflateIfCompressed(const std::string& bytes) {
    const bool gzip = bytes.size() > 2 && uint8_t(bytes[0]) == 0x1f && uint8_t(bytes[1]) == 0x8b;
    // A zlib header has 8 (deflate) in its low nibble and its first two bytes form a multiple of
    // 31: 0x78 0x9c is 30876, or 31 times 996. A PNG starts with 0x89, whose low nibble is 9, so
    // it is passed through untouched.
    const bool zlib = bytes.size() > 2 && (uint8_t(bytes[0]) & 0x0f) == 8 &&
                      (uint8_t(bytes[0]) * 256 + uint8_t(bytes[1])) % 31 == 0;
    if (!gzip && !zlib) {
        return bytes;
    }
    z_stream stream{};
    // Adding 32 to the window bits makes zlib recognise a gzip or a zlib header by itself, so one
    // path serves both.
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    // The size is checked between chunks, so the output can pass the limit by at most one chunk
    // before the loop stops. This bounds the memory a small but highly compressed stream can
    // claim.
    while (status == Z_OK && out.size() <= maxEmbeddedBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    inflateEnd(&stream);
    // Only a stream that reached its end marker counts. Truncated or corrupt input leaves another
    // status and is refused, even if some bytes came out.
    if (status != Z_STREAM_END || out.size() > maxEmbeddedBytes) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    Value root = PlistReader::readFile(plistFile);
    // Only a root of another type is reported here; a null root passes without a log line from
    // this method.
    if (!root.isNull() && root.getType() != Value::Type::Map) {
        log(LogLevel::Error, "ParticleSystem", "[%s] holds no dictionary; the system stays empty",
            plistFile.c_str());
    }
    return createWithDictionary(root.asValueMap(), plistFile);
}

// The caller gets an autoreleased object and must retain it, or add it to a parent, to keep it. A
// failed initialisation is deleted before it reaches the autorelease pool.
ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, const std::string& name) {
    auto* system = new ParticleSystem();
    if (!system->initWithDictionary(dictionary, name)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    safeRelease(m_texture);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2{0.5f, 0.5f});
    // The cap keeps four vertices per particle within 16-bit indices: 16000 particles need 64000
    // vertices, below the 65536 that can be addressed.
    m_totalParticles = std::clamp(whole(d, "maxParticles"), 0, maxParticles);
    m_duration = number(d, "duration", -1.0f);
    // Any negative duration is folded into -1, the single value for endless emission. A duration
    // of 0 is kept, and emits during one update before stopping.
    if (m_duration < 0.0f) {
        m_duration = -1.0f;
    }
    m_mode = whole(d, "emitterType") == 1 ? Mode::Radius : Mode::Gravity;
    m_life = std::max(number(d, "particleLifespan"), 0.0f);
    m_lifeVar = number(d, "particleLifespanVariance");
    m_angle = number(d, "angle");
    m_angleVar = number(d, "angleVariance");
    m_sourcePosition = {number(d, "sourcePositionx"), number(d, "sourcePositiony")};
    m_positionVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    m_gravity = {number(d, "gravityx"), number(d, "gravityy")};
    m_speed = number(d, "speed");
    m_speedVar = number(d, "speedVariance");
    m_radialAccel = number(d, "radialAcceleration");
    m_radialAccelVar = number(d, "radialAccelVariance");
    m_tangentialAccel = number(d, "tangentialAcceleration");
    m_tangentialAccelVar = number(d, "tangentialAccelVariance");
    // The radius shrinks or grows from the file's "maxRadius" at birth to its "minRadius" at
    // death, so the names describe start and end here, not limits.
    m_startRadius = number(d, "maxRadius");
    m_startRadiusVar = number(d, "maxRadiusVariance");
    m_endRadius = number(d, "minRadius");
    m_endRadiusVar = number(d, "minRadiusVariance");
    m_rotatePerSecond = number(d, "rotatePerSecond");
    m_rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    m_startColor = colour(d, "startColor");
    m_startColorVar = colour(d, "startColorVariance");
    m_endColor = colour(d, "finishColor");
    m_endColorVar = colour(d, "finishColorVariance");
    m_startSize = number(d, "startParticleSize");
    m_startSizeVar = number(d, "startParticleSizeVariance");
    // A negative end size, also the default for a missing key, means the particle keeps its
    // starting size; emit then leaves deltaSize at 0.
    m_endSize = number(d, "finishParticleSize", -1.0f);
    m_endSizeVar = number(d, "finishParticleSizeVariance");
    m_startSpin = number(d, "rotationStart");
    m_startSpinVar = number(d, "rotationStartVariance");
    m_endSpin = number(d, "rotationEnd");
    m_endSpinVar = number(d, "rotationEndVariance");
    m_blend = {blendFactor(whole(d, "blendFuncSource", 0x302), BlendFactor::SrcAlpha),
               blendFactor(whole(d, "blendFuncDestination", 1), BlendFactor::One)};
    m_emissionRate = number(d, "emissionRate");
    // Without a rate in the file, the emitter replaces particles as fast as they die: 100
    // particles living 2 seconds give 50 per second. With a life of 0 the rate stays as read,
    // which avoids a division by zero.
    if (m_emissionRate <= 0.0f && m_life > 0.0f) {
        m_emissionRate = float(m_totalParticles) / m_life;
    }
    // An empty dictionary describes a system that emits nothing, so no texture is looked up for
    // it.
    if (!d.empty()) {
        loadTexture(d, name);
    }
    // Each system draws its own repeatable variations, apart from the game's random numbers.
    m_random.seed(uint32_t(std::hash<std::string>{}(name)) | 1u);
    m_particles.reserve(size_t(m_totalParticles));
    scheduleUpdate();
    return true;
}

// Sources are tried in order: a texture already cached under the key, the embedded picture when
// the named file does not exist, then the image loaded by the cache. Systems sharing a key
// therefore share one texture, and an embedded picture is decoded only while the cache lacks it.
void ParticleSystem::loadTexture(const ValueMap& d, const std::string& name) {
    auto text = [&](const char* key) {
        auto it = d.find(key);
        return it == d.end() ? std::string() : it->second.asString();
    };
    const std::string file = text("textureFileName");
    const std::string embedded = text("textureImageData");
    auto* cache = TextureCache::getInstance();
    // Without a file name the system's own name forms the key, so embedded pictures of differently
    // named systems do not collide.
    const std::string key = file.empty() ? name + "#texture" : file;
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture && !embedded.empty() && !FileUtils::getInstance()->isFileExist(file)) {
        auto bytes = inflateIfCompressed(decodeBase64(embedded));
        // This text is logged when inflating fails; once there are bytes, the PNG decoder is given
        // the string to report its own reason.
        std::string error = "not compressed data";
        if (bytes) {
            if (auto image = Image::decodePng(*bytes, &error)) {
                const int wide = image->getWidth();
                const int high = image->getHeight();
                texture = Texture2D::createWithPixels(wide, high, image->releaseData());
                texture->setPath(key);
                cache->addTexture(key, texture);
            }
        }
        if (!texture) {
            log(LogLevel::Error, "ParticleSystem", "[%s] embedded picture cannot be decoded (%s)",
                name.c_str(), error.c_str());
        }
    }
    if (!texture) {
        texture = cache->addImage(key);
    }
    m_texture = texture;
    // The retain keeps the texture alive as long as this system, whatever the cache does; the
    // destructor gives it back.
    safeRetain(m_texture);
}

// Spreads a value evenly around its base: 10 with variance 3 lands between 7 and 13. A variance of
// 0 returns early and consumes no random number.
float ParticleSystem::vary(float base, float variance) {
    if (variance == 0.0f) {
        return base;
    }
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    return base + variance * spread(m_random);
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

// The random generator is not reseeded, so a second run differs from the first.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_particles.clear();
}

// Callers check the particle cap first; nothing here does.
void ParticleSystem::emit() {
    Particle p;
    p.timeToLive = std::max(vary(m_life, m_lifeVar), 0.0f);
    p.position = {vary(m_sourcePosition.x, m_positionVar.x), vary(m_sourcePosition.y, m_positionVar.y)};
    p.origin = getPosition();

    auto clampColour = [](Color4F c) {
        return Color4F{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                       std::clamp(c.a, 0.0f, 1.0f)};
    };
    const Color4F start =
        clampColour({vary(m_startColor.r, m_startColorVar.r), vary(m_startColor.g, m_startColorVar.g),
                     vary(m_startColor.b, m_startColorVar.b), vary(m_startColor.a, m_startColorVar.a)});
    const Color4F end =
        clampColour({vary(m_endColor.r, m_endColorVar.r), vary(m_endColor.g, m_endColorVar.g),
                     vary(m_endColor.b, m_endColorVar.b), vary(m_endColor.a, m_endColorVar.a)});
    // The floor keeps the divisions below finite for a particle with no lifetime; such a particle
    // is erased in the update that emitted it.
    const float life = std::max(p.timeToLive, 1e-6f);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(vary(m_startSize, m_startSizeVar), 0.0f);
    if (m_endSize >= 0.0f) {
        // Linear change per second: from size 10 to 4 over 2 seconds is -3.
        p.deltaSize = (std::max(vary(m_endSize, m_endSizeVar), 0.0f) - p.size) / life;
    }
    p.rotation = vary(m_startSpin, m_startSpinVar);
    p.deltaRotation = (vary(m_endSpin, m_endSpinVar) - p.rotation) / life;

    const float angle = vary(m_angle, m_angleVar) * std::numbers::pi_v<float> / 180.0f;
    if (m_mode == Mode::Gravity) {
        const float speed = vary(m_speed, m_speedVar);
        p.direction = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAcceleration = vary(m_radialAccel, m_radialAccelVar);
        p.tangentialAcceleration = vary(m_tangentialAccel, m_tangentialAccelVar);
    } else {
        p.radius = vary(m_startRadius, m_startRadiusVar);
        p.deltaRadius = (vary(m_endRadius, m_endRadiusVar) - p.radius) / life;
        p.angle = angle;
        // The stored value is in radians per second, the unit in which update advances the angle;
        // p.rotation, by contrast, stays in degrees until draw.
        p.degreesPerSecond =
            vary(m_rotatePerSecond, m_rotatePerSecondVar) * std::numbers::pi_v<float> / 180.0f;
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float delta) {
    if (m_active && m_emissionRate > 0.0f) {
        const float interval = 1.0f / m_emissionRate;
        // Time spent at the cap is not counted, so a full system does not save up a burst for when
        // particles die.
        if (int(m_particles.size()) < m_totalParticles) {
            m_emitCounter += delta;
        }
        // The remainder carries over to keep the average rate independent of the frame rate. At 50
        // per second and a frame of 0.05, two particles appear and 0.01 seconds remain.
        while (int(m_particles.size()) < m_totalParticles && m_emitCounter > interval) {
            emit();
            m_emitCounter -= interval;
        }
    }
    if (m_active) {
        // The duration is checked after emission, so the frame that crosses it still emits.
        m_elapsed += delta;
        if (m_duration >= 0.0f && m_elapsed > m_duration) {
            stopSystem();
        }
    }

    for (auto& p : m_particles) {
        p.timeToLive -= delta;
        if (p.timeToLive <= 0.0f) {
            continue;
        }
        if (m_mode == Mode::Gravity) {
            Vec2 radial;
            const float length = std::hypot(p.position.x, p.position.y);
            // A particle exactly at the centre has no outward direction, so it feels only gravity
            // in this frame instead of dividing by zero.
            if (length > 0.0f) {
                radial = {p.position.x / length, p.position.y / length};
            }
            // The outward unit vector turned a quarter counterclockwise. It has to be taken before
            // radial is scaled on the next line: at (3, 4) the outward vector is (0.6, 0.8) and
            // the tangential one (-0.8, 0.6).
            const Vec2 tangential{-radial.y * p.tangentialAcceleration, radial.x * p.tangentialAcceleration};
            radial = {radial.x * p.radialAcceleration, radial.y * p.radialAcceleration};
            p.direction.x += (radial.x + tangential.x + m_gravity.x) * delta;
            p.direction.y += (radial.y + tangential.y + m_gravity.y) * delta;
            p.position.x += p.direction.x * delta;
            p.position.y += p.direction.y * delta;
        } else {
            p.angle += p.degreesPerSecond * delta;
            p.radius += p.deltaRadius * delta;
            // The position is rebuilt from angle and radius, so the source position and its
            // variance have no effect in this mode. Angle 0 with radius 10 lies at (-10, 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * delta;
        p.color.g += p.deltaColor.g * delta;
        p.color.b += p.deltaColor.b * delta;
        p.color.a += p.deltaColor.a * delta;
        p.size = std::max(p.size + p.deltaSize * delta, 0.0f);
        p.rotation += p.deltaRotation * delta;
    }
    // Erasing waits until the loop is over because it would invalidate the iteration; survivors
    // keep their order, and so their drawing order.
    std::erase_if(m_particles, [](const Particle& p) { return p.timeToLive <= 0.0f; });

    // Checked after the erase, so the system leaves in the same frame as its last particle.
    // Removal stays the final step, with no member used after it.
    if (m_autoRemoveOnFinish && isFinished() && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, std::uint8_t displayedOpacity) {
    if (m_particles.empty() || !m_texture) {
        return;
    }
    // Particles stay where they were emitted in the parent's space; the system's own scale and rotation
    // still apply to them around their emission points.
    const AffineTransform toParent = getNodeToParentTransform();
    // The translation is dropped because each particle brings its own origin. At scale 2, a
    // particle at (10, 0) emitted from (100, 50) is drawn at (120, 50) in the parent, wherever the
    // system is now.
    const AffineTransform linear{toParent.a, toParent.b, toParent.c, toParent.d, 0.0f, 0.0f};
    // Taking the node's own transform back out of the world transform leaves the parent's, the
    // space in which the origins are stored.
    const AffineTransform parentToWorld = world.concat(toParent.inverse());
    const Color3B tint = getColor();
    const float opacity = float(displayedOpacity) / 255.0f;
    m_vertices.clear();
    m_indices.clear();
    for (const auto& p : m_particles) {
        const float half = p.size / 2.0f;
        // The sign is flipped because positive rotation turns clockwise while y points up.
        const float radians = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::cos(radians), sine = std::sin(radians);
        auto corner = [&](float x, float y) {
            const Vec2 turned{p.position.x + x * cosine - y * sine, p.position.y + x * sine + y * cosine};
            const Vec2 offset = linear.apply(turned);
            return parentToWorld.apply(Vec2{p.origin.x + offset.x, p.origin.y + offset.y});
        };
        // Update lets the channels drift slightly past their range, so they are clamped here
        // before the tint and the node's opacity are multiplied in.
        const Color4B colour = Color4F{std::clamp(p.color.r, 0.0f, 1.0f) * tint.r / 255.0f,
                                       std::clamp(p.color.g, 0.0f, 1.0f) * tint.g / 255.0f,
                                       std::clamp(p.color.b, 0.0f, 1.0f) * tint.b / 255.0f,
                                       std::clamp(p.color.a, 0.0f, 1.0f) * opacity}
                                   .toColor4B();
        const auto first = std::uint16_t(m_vertices.size());
        const Vec2 bl = corner(-half, -half), br = corner(half, -half), tl = corner(-half, half),
                   tr = corner(half, half);
        // The bottom corners take v = 1 and the top ones v = 0, which puts the first row of the
        // picture at the top.
        m_vertices.push_back({bl.x, bl.y, 0.0f, 1.0f, colour});
        m_vertices.push_back({br.x, br.y, 1.0f, 1.0f, colour});
        m_vertices.push_back({tl.x, tl.y, 0.0f, 0.0f, colour});
        m_vertices.push_back({tr.x, tr.y, 1.0f, 0.0f, colour});
        // Two triangles share the edge from bottom right to top left, and both wind
        // counterclockwise in an unmirrored system.
        for (int index : {0, 1, 2, 2, 1, 3}) {
            m_indices.push_back(std::uint16_t(first + index));
        }
    }
    TriangleBatch batch;
    batch.texture = m_texture;
    batch.blend = m_blend;
    // The batch points into member vectors that the next draw clears and refills, keeping their
    // capacity between frames.
    batch.vertices = m_vertices.data();
    batch.vertexCount = m_vertices.size();
    batch.indices = m_indices.data();
    batch.indexCount = m_indices.size();
    renderer.drawTriangles(batch);
}

}  // namespace engine
