#pragma once

#include "tools/renderer/Profile.h"

namespace quillmont::render {

// The cam disc's outline in the cam's own frame: a base circle and one nose toward -x (opposite
// the keyway), joined by tangents. The model sweeps it into the disc; the mechanism finds what it
// touches from the same outline.
Profile CamDiscOutline();

// Distance from a point outside a closed outline to the outline.
double DistanceToOutline(const Profile& outline, Vec2 p);

}  // namespace quillmont::render
