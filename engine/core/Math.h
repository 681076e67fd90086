/*
 * Completes the glm types that MathTypes.h only declares, and checks that their by-value holders
 * match them in size.
 */
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/MathTypes.h"
#include "engine/core/MathValue.h"

static_assert(sizeof(engine::Matrix4) == sizeof(engine::Matrix4Value));
static_assert(sizeof(engine::Quaternion) == sizeof(engine::QuaternionValue));
