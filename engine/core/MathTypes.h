#pragma once

// The math types by name, for headers that pass them around: vectors are complete (with their
// operators), quaternions and matrices only declared. glm's functions and the full types are in
// Math.h, which costs a unit several times as many lines; include it where the math is done.
#include <glm/fwd.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;

// Directions of the scene's left-handed frame: y up, +z away from the viewer.
namespace dir {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace dir

// Euler angles in degrees, applied z first, then x, then y.
Quaternion QuaternionFromEuler(const Vector3& degrees);
Vector3 EulerFromQuaternion(const Quaternion& q);
Quaternion QuaternionIdentity();

float Lerp(float a, float b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);

}  // namespace engine
