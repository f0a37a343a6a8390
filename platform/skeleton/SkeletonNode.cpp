/*
 * Plays a skeleton's animation tracks each frame and draws the resulting pose as batches of
 * textured triangles. Each update advances the tracks, writes them into the pose and recomputes
 * bone transforms; drawing and the position and bounds getters then read that pose. Drawing walks
 * the slots in draw order, clips them where a clipping attachment is open, and gathers neighbours
 * that share texture and blend into one batch, which is sent when either changes. The pose and the
 * track state are created together or not at all, so testing either pointer tells whether the node
 * is empty.
 */
#include "skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace skeleton {

namespace {

// Premultiplied colours already carry their alpha, so their source factor is One. Half-transparent
// white adds 0.5 either way: 1.0 times SrcAlpha 0.5, or a stored 0.5 times One.
engine::BlendFunc blendFor(BlendMode mode, bool premultiplied) {
    using F = engine::BlendFactor;
    const F source = premultiplied ? F::One : F::SrcAlpha;
    switch (mode) {
        case BlendMode::Additive:
            return {source, F::One};
        case BlendMode::Multiply:
            // Opaque grey 0.5 over 0.8 gives 0.5 * 0.8 + 0.8 * 0 = 0.4. Multiply and Screen use
            // the same factors for both kinds of page.
            return {F::DstColor, F::OneMinusSrcAlpha};
        case BlendMode::Screen:
            return {F::One, F::OneMinusSrcColor};
        case BlendMode::Normal:
            break;
    }
    return {source, F::OneMinusSrcAlpha};
}

// Clamps before the cast, because a value above 255 would wrap round in a byte: 1.2 gives 255, not
// 50. Halves round up, so 0.5 gives 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonNode();
    // Null data is not a failure here: it yields a valid node with no pose. Null comes back only
    // when initialisation fails, and the node is then deleted before it reaches autorelease.
    if (!node->initWithData(std::move(data))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonNode* SkeletonNode::createEmpty() {
    return createWithData(nullptr);
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init()) {
        return false;
    }
    if (data) {
        // The skeleton copies the pointer first because the next line moves it away; swapping the
        // two would hand the skeleton null.
        m_skeleton = std::make_unique<Skeleton>(data);
        m_state = std::make_unique<AnimationState>(std::move(data));
    }
    scheduleUpdate();
    return true;
}

const SkeletonData* SkeletonNode::getData() const {
    return m_skeleton ? &m_skeleton->data() : nullptr;
}

// Remembers only the kind of call, not the name: after setAnimation "walk" is logged, setAnimation
// "run" stays silent. The list stores views, so `what` must outlive the node; the callers pass
// string literals.
void SkeletonNode::ignored(std::string_view what, const std::string& name) const {
    // Scenes call these every frame: one line per kind is enough to see what the skeleton misses.
    if (std::find(m_reportedIgnored.begin(), m_reportedIgnored.end(), what) != m_reportedIgnored.end()) {
        return;
    }
    m_reportedIgnored.push_back(what);
    // A string_view need not end in a zero byte, so its length is passed along with the pointer.
    engine::log("SkeletonNode: %.*s \"%s\" on an empty skeleton is ignored", int(what.size()), what.data(),
                name.c_str());
}

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!m_state) {
        ignored("setAnimation", name);
        return nullptr;
    }
    TrackEntry* entry = m_state->setAnimation(track, name, loop);
    if (entry == nullptr) {
        // Unlike calls on an empty node, an unknown name is logged on every call.
        engine::log("Animation not found: %s", name.c_str());
    }
    return entry;
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!m_state) {
        ignored("addAnimation", name);
        return nullptr;
    }
    TrackEntry* entry = m_state->addAnimation(track, name, loop, delay);
    if (entry == nullptr) {
        engine::log("Animation not found: %s", name.c_str());
    }
    return entry;
}

void SkeletonNode::clearTrack(int track) {
    if (!m_state) {
        ignored("clearTrack", std::to_string(track));
        return;
    }
    m_state->clearTrack(track);
}

void SkeletonNode::clearTracks() {
    if (!m_state) {
        ignored("clearTracks", "");
        return;
    }
    m_state->clearTracks();
}

TrackEntry* SkeletonNode::getCurrent(int track) const {
    return m_state ? m_state->getCurrent(track) : nullptr;
}

bool SkeletonNode::setSkin(const std::string& name) {
    if (!m_skeleton) {
        ignored("setSkin", name);
        return false;
    }
    const Skin* skin = m_skeleton->data().findSkin(name);
    if (skin == nullptr) {
        engine::log("Skin not found: %s", name.c_str());
        return false;
    }
    m_skeleton->setSkin(skin);
    // Recomputed at once, so positions and bounds read before the next update already belong to
    // the new skin.
    m_skeleton->updateWorldTransform();
    return true;
}

float SkeletonNode::getAnimationDuration(const std::string& name) const {
    const SkeletonData* data = getData();
    const Animation* animation = data ? data->findAnimation(name) : nullptr;
    return animation ? animation->getDuration() : 0.0f;
}

Slot* SkeletonNode::findSlot(const std::string& name) {
    if (!m_skeleton) {
        ignored("findSlot", name);
        return nullptr;
    }
    return m_skeleton->findSlot(name);
}

Bone* SkeletonNode::findBone(const std::string& name) {
    if (!m_skeleton) {
        ignored("findBone", name);
        return nullptr;
    }
    return m_skeleton->findBone(name);
}

bool SkeletonNode::setSlotAlpha(const std::string& name, float alpha) {
    // On an empty node the lookup does the logging, so the call is reported as findSlot and shares
    // its single line.
    Slot* slot = findSlot(name);
    if (slot == nullptr) {
        return false;
    }
    slot->color.a = std::clamp(alpha, 0.0f, 1.0f);
    return true;
}

float SkeletonNode::getSlotAlpha(const std::string& name) const {
    if (!m_skeleton) {
        // -1 lies outside the 0 to 1 that setSlotAlpha stores, so a missing slot can't be mistaken
        // for a hidden one.
        return -1.0f;
    }
    const int i = m_skeleton->data().findSlotIndex(name);
    return i < 0 ? -1.0f : m_skeleton->slots()[static_cast<std::size_t>(i)].color.a;
}

std::vector<std::string> SkeletonNode::getSlotNames() const {
    std::vector<std::string> names;
    if (const SkeletonData* data = getData()) {
        for (const SlotData& slot : data->slots()) {
            names.push_back(slot.name);
        }
    }
    return names;
}

std::vector<std::string> SkeletonNode::getBoneNames() const {
    std::vector<std::string> names;
    if (const SkeletonData* data = getData()) {
        for (const BoneData& bone : data->bones()) {
            names.push_back(bone.name);
        }
    }
    return names;
}

engine::Vec2 SkeletonNode::getBoneWorldPosition(const std::string& name) const {
    if (!m_skeleton) {
        ignored("getBoneWorldPosition", name);
        return {};
    }
    // Indices found in the shared data also address this node's own bones, which keep the same
    // order.
    const int i = m_skeleton->data().findBoneIndex(name);
    if (i < 0) {
        return {};
    }
    const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(i)];
    return {bone.worldX, bone.worldY};
}

engine::Rect SkeletonNode::getBoundingBox() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (m_skeleton) {
        m_skeleton->getBounds(minX, minY, maxX, maxY);
    }
    // The rectangle takes an origin and a size: x from -20 to 30 becomes origin -20, width 50. An
    // empty node passes a zero-sized box through the same transform.
    return getNodeToParentTransform().apply(engine::Rect(minX, minY, maxX - minX, maxY - minY));
}

void SkeletonNode::update(float delta) {
    if (!m_state) {
        return;
    }
    // The order matters: the tracks must reach the pose before world transforms are derived from
    // it, or drawing would lag one frame behind. Testing m_state alone also covers m_skeleton.
    m_state->update(delta);
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonNode::flush(engine::Renderer& renderer) {
    if (!m_indices.empty()) {
        engine::TriangleBatch batch;
        batch.texture = m_batchTexture;
        batch.blend = m_batchBlend;
        // The batch points into the member vectors, which are emptied just below, so the renderer
        // must be done with them when drawTriangles returns.
        batch.vertices = m_vertices.data();
        batch.vertexCount = m_vertices.size();
        batch.indices = m_indices.data();
        batch.indexCount = m_indices.size();
        renderer.drawTriangles(batch);
    }
    m_vertices.clear();
    m_indices.clear();
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& world,
                        std::uint8_t displayedOpacity) {
    if (!m_skeleton || displayedOpacity == 0) {
        return;
    }
    m_vertices.clear();
    m_indices.clear();
    const float opacity = static_cast<float>(displayedOpacity) / 255.0f;
    const engine::Color3B tint = getColor();
    // A clipping attachment clips what the slots after it draw, up to and with its end slot; while one
    // clips, another is not started.
    int clipEnd = -1;
    for (const int slotIndex : m_skeleton->drawOrder()) {
        const Slot& slot = m_skeleton->slots()[static_cast<std::size_t>(slotIndex)];
        const Attachment* att = slot.attachment;
        // An empty slot or inactive bone skips only the drawing; the end-slot test below still
        // runs, so a clip may end on such a slot.
        if (att != nullptr && m_skeleton->bones()[static_cast<std::size_t>(slot.data->bone)].active) {
            if (att->type == AttachmentType::Clipping && !m_clipper.isClipping()) {
                const int count = m_skeleton->computeWorldVertices(slot, m_world);
                if (m_clipper.begin(m_world.data(), count)) {
                    clipEnd = att->endSlot;
                }
            } else if (att->isDrawn()) {
                drawSlot(renderer, world, slot, opacity, tint);
            }
        }
        // Tested after drawing, so the end slot is itself clipped. With draw order 3, 5, 7 and a
        // clip in slot 3 ending at 5, slot 5 is clipped and 7 is not.
        if (m_clipper.isClipping() && slotIndex == clipEnd) {
            m_clipper.end();
        }
    }
    // Closes a clip whose end slot did not come up after it, which would otherwise carry over into
    // the next frame. The flush then sends the last batch.
    m_clipper.end();
    flush(renderer);
}

void SkeletonNode::drawSlot(engine::Renderer& renderer, const engine::AffineTransform& world,
                            const Slot& slot, float opacity, engine::Color3B tint) {
    const Attachment* att = slot.attachment;
    // The three alphas multiply: slot 0.5, attachment 0.8 and node 0.5 give 0.2.
    const float alpha = slot.color.a * att->color.a * opacity;
    if (alpha <= 0.0f) {
        return;
    }
    const auto& pages = m_skeleton->data().atlas()->pages();
    // A sequence frame replaces the attachment's page and texture coordinates; the triangles still
    // come from the attachment.
    const SequenceFrame* frame = att->frameAt(slot.sequenceIndex);
    const int pageIndex = frame != nullptr ? frame->page : att->page;
    const AtlasPage* page = pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < pages.size()
                                ? &pages[static_cast<std::size_t>(pageIndex)]
                                : nullptr;
    const engine::Texture2D* texture = page ? page->texture.get() : nullptr;
    const bool pma = page && page->premultipliedAlpha;
    const engine::BlendFunc blend = blendFor(slot.data->blend, pma);
    // Must come before the two assignments below, since flush sends the pending triangles with the
    // stored texture and blend.
    if (!m_indices.empty() && (texture != m_batchTexture || !(blend == m_batchBlend))) {
        flush(renderer);
    }
    m_batchTexture = texture;
    m_batchBlend = blend;

    const int count = m_skeleton->computeWorldVertices(slot, m_world);
    const float* positions = m_world.data();
    const float* uvs = frame != nullptr ? frame->uvs.data() : att->uvs.data();
    const std::uint16_t* triangles = att->triangles.data();
    std::size_t vertexCount = static_cast<std::size_t>(count);
    std::size_t indexCount = att->triangles.size();
    // Clipping can change the number of vertices and triangles, so every pointer and count
    // switches to the clipper's output. Positions hold two floats per vertex, hence the halving.
    if (m_clipper.isClipping()) {
        m_clipper.clip(positions, uvs, triangles, indexCount);
        positions = m_clipper.positions().data();
        uvs = m_clipper.uvs().data();
        triangles = m_clipper.triangles().data();
        vertexCount = m_clipper.positions().size() / 2;
        indexCount = m_clipper.triangles().size();
    }
    // Indices are 16-bit, so a batch holds at most 65535 vertices: 65000 waiting plus 600 new
    // sends the batch first. Flushing keeps the texture and blend, so the new batch continues with
    // them.
    if (m_vertices.size() + vertexCount > 65535) {
        flush(renderer);
    }
    // Premultiplied pages need the vertex colour scaled by alpha too: full red at alpha 0.5
    // becomes 128 there and stays 255 otherwise.
    const float colourScale = pma ? alpha : 1.0f;
    const engine::Color4B colour(toByte(slot.color.r * att->color.r * tint.r / 255.0f * colourScale),
                                 toByte(slot.color.g * att->color.g * tint.g / 255.0f * colourScale),
                                 toByte(slot.color.b * att->color.b * tint.b / 255.0f * colourScale),
                                 toByte(alpha));
    // Read after the possible flush above, which resets it to 0.
    const auto base = static_cast<std::uint16_t>(m_vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const float x = positions[2 * i], y = positions[2 * i + 1];
        engine::Vertex v;
        v.x = world.a * x + world.c * y + world.tx;
        v.y = world.b * x + world.d * y + world.ty;
        v.u = uvs[2 * i];
        v.v = uvs[2 * i + 1];
        v.color = colour;
        m_vertices.push_back(v);
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        // Triangle indices count from the attachment's own first vertex; with 8 vertices already
        // batched, 0, 1, 2 become 8, 9, 10.
        m_indices.push_back(static_cast<std::uint16_t>(base + triangles[i]));
    }
}

}  // namespace skeleton
