#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Director;
class Renderer;
class Scene;
class Texture2D;
}  // namespace engine

namespace desktop {

/// Decodes the pictures the director's next drawing needs and has not decoded yet, several at a time on
/// threads of their own, so that the drawing (a scene's first frame, a shot in a run that draws nothing
/// else) does not decode them one after another; meanwhile `renderer` makes room for them, and is handed
/// each (Renderer::textureDecoded) once its pixels are there. Leaves `renderer` as the director's renderer.
void decodeAhead(engine::Director& director, engine::Renderer& renderer);

/// The cached pictures made after texture `id` and not decoded yet, decoded and handed to `renderer` as
/// decodeAhead does: a picture the game loads in one frame and shows in a later one is then ready.
std::vector<const engine::Texture2D*> decodeCachedAfter(std::uint64_t id, engine::Renderer& renderer);

/// Every picture drawing `scene` would need (drawn as if shown), nothing decoded.
std::vector<const engine::Texture2D*> scenePictures(engine::Scene& scene);

/// Every picture drawing `scene` would need, decoded where they are not yet and each handed to `renderer`
/// as decodeAhead does: a scene not shown yet (a transition's incoming one) can be made ready before its
/// first frame.
std::vector<const engine::Texture2D*> decodeSceneAhead(engine::Scene& scene, engine::Renderer& renderer);

}  // namespace desktop
