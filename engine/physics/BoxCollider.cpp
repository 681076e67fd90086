/*
 * Checks a box's size before storing it, both when it is read from fields and when it is set by
 * call, and reports changes made by call through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool SaneSize(const Vector3& s) {
    // Written as !(x >= 0) so that NaN fails too; infinity is caught by isfinite, and zero passes.
    for (int i = 0; i < 3; ++i)
        if (!(s[i] >= 0) || !std::isfinite(s[i]))
            return false;
    return true;
}
}  // namespace

void BoxCollider::Describe(FieldList<BoxCollider>& f) {
    f.Custom("size", [](BoxCollider& c, const FieldValue& j, const FieldContext&) {
        // Read into a local, so a refused value leaves size_ as it was.
        Vector3 s{0};
        if (!field::Read(j, s) || !SaneSize(s))
            return false;
        c.size_ = s;
        return true;
    });
    f("center", &BoxCollider::center_);
    DescribeCommon(f);
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!SaneSize(size)) {
        Log::Warning("BoxCollider on '" + (gameObject() ? gameObject()->name : std::string()) +
                     "': size has a negative or non-finite component, ignored");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

ENGINE_REGISTER_COMPONENT(BoxCollider)

}  // namespace engine
