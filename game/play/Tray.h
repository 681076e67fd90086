#pragma once

namespace engine {
class Transform;
}

// What a sphere asks of the tray it lies in, the play field: the bounds of the waiting sphere
// and the guide line below it. The spheres know the field only as this, so that they sit below
// it (the field reads the sphere resources and hands two 2048 spheres to the top sphere).
class Tray {
public:
    // The current runtime's play field.
    static Tray& Current();

    // x of the inner sides and y of the top edge.
    virtual float LeftSide() const = 0;
    virtual float RightSide() const = 0;
    virtual float TopEdge() const = 0;
    virtual void ShowSubline(engine::Transform* tf) = 0;
    virtual void CloseSubline() = 0;

protected:
    ~Tray() = default;
};
