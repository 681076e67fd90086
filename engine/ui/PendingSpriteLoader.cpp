// Stand-in until the renderer's PNG loading is merged: a weak definition, so the real one wins
// at link time the moment it exists. Remove this file once it has.
#include "engine/render/Sprite.h"

namespace engine {

__attribute__((weak)) std::unique_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path&) {
    return nullptr;
}

}  // namespace engine
