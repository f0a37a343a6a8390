#include "engine/base/Size.h"

namespace engine {

const Size Size::ZERO{0.0f, 0.0f};

}  // namespace engine
