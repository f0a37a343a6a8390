#pragma once

namespace engine {
class Director;
class Renderer;
}  // namespace engine

namespace desktop {

/// Decodes the pictures the director's next drawing needs and has not decoded yet, several at a time on
/// threads of their own, so that the drawing (a scene's first frame, a shot in a run that draws nothing
/// else) does not decode them one after another; meanwhile `renderer` makes room for them. Leaves
/// `renderer` as the director's renderer.
void decodeAhead(engine::Director& director, engine::Renderer& renderer);

}  // namespace desktop
