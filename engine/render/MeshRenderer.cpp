/*
 * Reads a renderer's mesh kind and material path from prefab data, and gives the world box that
 * RenderSystem uses for depth and sphere detail.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
    f("mesh", &MeshRenderer::meshKind);
    f.Custom("material", [](MeshRenderer& r, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        if (!j.is_string())
            return false;
        // Resources logs a missing material once; the renderer then shows the placeholder.
        r.SetSharedMaterial(Resources::Instance().Load<Material>(j.get<std::string>()));
        return true;
    });
}
ENGINE_REGISTER_COMPONENT(MeshRenderer)

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    const Mesh* m = mesh();
    if (!t)
        return Bounds();
    // With no mesh the box is a zero-size one at the object's position, so callers still get a
    // place; a missing transform gives a default Bounds.
    if (!m)
        return Bounds(t->position(), Vector3(0));
    return m->WorldBounds(t->localToWorldMatrix());
}

}  // namespace engine
