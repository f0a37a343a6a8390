#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing and counts what it was given; tests read the counts and, when
/// recording is on, the batches of the last frame.
class NullRenderer : public Renderer {
public:
    /// What one draw call carried.
    struct Draw {
        std::uint64_t textureId = 0;  ///< 0 when drawn without a texture
        BlendFunc blend;
        std::vector<Vertex> vertices;
        std::size_t triangleCount = 0;
    };

    void beginFrame(const Size& designSize) override;
    void drawTriangles(const TriangleBatch& batch) override;
    void endFrame() override;
    void beginTarget(Texture2D* target, bool clear, const Color4F& clearColor) override;
    void endTarget() override;

    /// Keeps a copy of every batch of the current frame (off by default, so counting stays cheap).
    void setRecording(bool recording) { m_recording = recording; }
    int getFrameCount() const { return m_frames; }
    /// Draw calls and triangles since the last `beginFrame`.
    std::size_t getDrawCallCount() const { return m_drawCalls; }
    std::size_t getTriangleCount() const { return m_triangles; }
    /// Batches of the current frame, when recording.
    const std::vector<Draw>& getDraws() const { return m_draws; }
    /// Number of nested render targets currently open.
    int getTargetDepth() const { return m_targetDepth; }

private:
    bool m_recording = false;
    int m_frames = 0;
    int m_targetDepth = 0;
    std::size_t m_drawCalls = 0;
    std::size_t m_triangles = 0;
    std::vector<Draw> m_draws;
};

}  // namespace engine
