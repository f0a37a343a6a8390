/*
 * Stands in for a drawing back end by keeping figures only: beginFrame resets the per-frame ones,
 * drawTriangles adds to them and endFrame counts the frame.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/Texture2D.h"

namespace engine {

void NullRenderer::beginFrame(const Size&) {
    m_drawCalls = 0;
    m_triangles = 0;
    m_draws.clear();
}

void NullRenderer::drawTriangles(const TriangleBatch& batch) {
    ++m_drawCalls;
    m_triangles += batch.indexCount / 3;
    // Vertices are copied because the batch's pointers end with the call; the indices are kept
    // only as a triangle count.
    if (m_recording) {
        Draw draw;
        draw.textureId = batch.texture ? batch.texture->getId() : 0;
        draw.blend = batch.blend;
        draw.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
        draw.triangleCount = batch.indexCount / 3;
        m_draws.push_back(std::move(draw));
    }
}

void NullRenderer::endFrame() {
    ++m_frames;
}

void NullRenderer::beginTarget(Texture2D*, bool, const Color4F&) {
    ++m_targetDepth;
}

void NullRenderer::endTarget() {
    // An unmatched call leaves the depth at 0 instead of going negative.
    if (m_targetDepth > 0) {
        --m_targetDepth;
    }
}

}  // namespace engine
