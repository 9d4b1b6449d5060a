#pragma once

#include "tools/renderer/Profile.h"

namespace quillmont::render {

// The cam disc's outline in the cam's own frame: a base circle and one nose toward -x (opposite
// the keyway), joined by tangents. The model sweeps it into the disc; the mechanism finds what it
// touches from the same outline.
Profile CamDiscOutline();

// How far a circular arc (centre, radius, and the directions from the centre that it covers)
// stands clear of a closed outline outside it: negative when they overlap. Only the outline's
// points that lie in the arc's sector count, so the arc's ends may pass beside the outline.
double ArcClearance(const Profile& outline, Vec2 centre, double radius,
                    bool (*onArc)(double angle));

}  // namespace quillmont::render
