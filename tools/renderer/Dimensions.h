#pragma once

#include <array>
#include <cmath>

#include "tools/renderer/Vec3.h"

// The valve train's sizes and fixed places, in millimetres and degrees. The head is 33 mm across;
// every other size follows from the picture at 136 / 33 px per mm (lengths along the valve axis
// show at 0.59 of that).
namespace quillmont::render::dim {

// Valve, measured along its axis from the head's face.
constexpr double kHeadRadius = 16.5;
constexpr double kHeadThickness = 2.2;
constexpr double kStemRadius = 3.0;   // 0.18 of the head, 25 px
constexpr double kCollarOuter = 5.2;  // 43 px
constexpr double kCollarBore = 4.0;
constexpr double kCollarStart = 96.2;  // 233 px from the face centre
constexpr double kCollarEnd = 114.3;   // 277 px: 3.5 head diameters from the face
constexpr double kStemEnd = 110.0;     // inside the collar, where the link's lower end sits
constexpr double kSeatInner = 16.5;    // the head's rim rests on it
constexpr double kSeatOuter = 19.3;
constexpr double kSeatFront = 0.6;
constexpr double kSeatBack = 2.2;

// Link: a push rod with a ball at each end, in line with the stem at rest. The lower ball sits on
// the stem's end inside the collar, the upper one bears on the lever's bridge: a ball touches a
// face at one point however the rod tilts, where a flat end would dig its rim in.
constexpr double kLinkRadius = 1.5;                   // 12 px
constexpr double kLinkFoot = kStemEnd + kLinkRadius;  // the lower ball's centre
constexpr double kLinkTipAtRest = 130.1;  // the upper ball's centre: tip near (377, 145)
constexpr double kLinkLength = kLinkTipAtRest - kLinkFoot;  // between the balls' centres
// The lower ball sits this far above the middle of the stem's end, in the world's y: the link
// lies along the stem, a little above its axis, as the picture shows it.
constexpr double kLinkRaise = 0.5;

// How far the valve opens, in picture pixels along its axis, per lift setting and cam position.
// Seated at positions 0 and 6 to 11; the smaller the lift, the later the widest opening.
constexpr double kValveOpening[3][12] = {
    {0.0, 2.0, 20.7, 23.4, 14.7, 1.4, 0, 0, 0, 0, 0, 0},
    {0.0, 0.8, 8.2, 11.8, 9.3, 0.9, 0, 0, 0, 0, 0, 0},
    {0.0, 0.3, 1.5, 2.1, 2.1, 0.2, 0, 0, 0, 0, 0, 0},
};

// Control member, in its own frame: origin on the line along the world's z through its notched
// disc's face centre, about which it turns. Settings turn it clockwise; these tilts make its block
// lean 9, 25 and 41 deg in the picture. The pivot stands above and behind the link's tip, so the
// boss in the cradle swings round it and the lever, always pointing from the boss at the link's
// tip, turns further than the member: from across the stem at setting 0 to nearly along it at
// setting 2.
constexpr Vec2 kControlPivot = {138.12, 0.04};
constexpr std::array<double, 3> kControlTilt = {19.7, 50.5, 72.6};
constexpr Vec2 kBossInControl = {-10.18, -28.71};  // the lever's boss in the member's cradle
// The notched disc on the member's left face: its face stands on the pivot line here.
constexpr double kNotchedDiscFaceZ = -11.5;
constexpr double kNotchedDiscRadius = 8.0;
constexpr double kNotchedDiscThickness = 1.0;
// The block's left face, which carries the disc, and its front face are turned from the member's
// -x toward +z by these angles: as the member turns, each meets the light at its own angle, so
// the faces change shade from one setting to the next.
constexpr double kLeftFaceTurn = 12.0;   // deg
constexpr double kFrontFaceTurn = 53.0;  // deg
constexpr double kCradleFront = -3.2;    // z of the cradle's face toward the linkage

// Lever: two arms, a bridge between them, a boss at the foot, one hub on each arm (its own frame:
// origin at the boss' centre, y toward the bridge, z along the world's z).
constexpr double kBossRadius = 3.5;
constexpr double kBossFront = -4.0;  // the front hub reaches back into the cradle
constexpr double kBossBack = 15.6;   // the back hub ends with the back arm; no pin crosses the
                                     // fork, so the stem and the collar pass between the hubs
constexpr double kArmThickness = 1.6;
constexpr double kBridgeReach = 24.0;  // from the boss' centre to where the link's ball rests
// The bridge's face leans back from the lever's axis by this much, top toward the arm's far side,
// so the link leaves the face below its ball in every setting: in setting 2 the link lies nearly
// along the lever, up to 6 deg off its axis toward the face at the widest swing.
constexpr double kBridgeFaceLean = 8.0;  // deg
constexpr double kFrontArm = -1.5;       // z of the arm nearer the cam disc
constexpr double kBackArm = 14.0;        // z of the other arm; the link, and in setting 2 the
                                         // collar, pass between them
// The arms end where an arch across the fork springs, over the link's upper end; the bridge face
// is a tongue hanging from the arch's crown, as deep as the link's ball needs and no deeper, so
// the arch's opening shows on either side of it.
constexpr double kArchSpring = 23.5;  // from the boss' centre
constexpr double kTongueFront = 5.5;  // z
constexpr double kTongueBack = 11.0;
constexpr double kTongueBelow = 4.0;  // the face runs this far below the reach

// Crescent, drawn where it rests in setting 0 (its frame is the world's in that pose): a curved
// plate along an outer arc that bows toward the cam and touches it, three teeth at its upper end,
// a pin through its lower end riding in a slot on the lever. It turns on the pin until the arc
// rests on the cam. Seen from the viewpoint, its pin end lies behind the lever's bridge and the
// rest stands clear of the lever, so the cam is seen meeting it.
constexpr double kCrescentFront = 0.2;                    // z, clear of the carrier behind it
constexpr double kCrescentBack = 2.2;                     // the side toward the viewer
constexpr Vec2 kCrescentOuterCentre = {158.458, -1.892};  // rests on the cam at 117 deg
constexpr double kCrescentOuterRadius = 13.0;
constexpr Vec2 kCrescentInnerCentre = {157.550, -0.110};  // set back: thickest on the cam
constexpr double kCrescentInnerRadius = 9.0;
constexpr double kCrescentArcFrom = 188.0;  // deg about the outer centre: the pin end
constexpr double kCrescentArcTo = 391.0;    // the toothed upper end
constexpr Vec2 kCrescentPin = {148.417, -4.962};
constexpr double kPinRadius = 1.5;
constexpr double kPinLug = 3.2;   // the round end about the pin
constexpr double kPinHead = 0.5;  // how far the pin stands proud of the crescent's face

// The carrier: a plate behind the crescent on the lever's front arm, with a straight slot, in the
// lever's frame. The control member sets where along the slot the pin stands in each setting, so
// the crescent rests on the cam's base circle about 120 deg round from the cam's x whichever way
// the lever lies: there the nose reaches it only from cam position 1 to 5.
constexpr Vec2 kSlotFrom = {18.603, 29.555};  // the pin's place at setting 0
constexpr Vec2 kSlotTo = {8.167, 38.123};     // and at setting 2
constexpr std::array<double, 3> kPinAlongSlot = {0.0, 0.33, 1.0};
constexpr double kSlotOverrun = 1.0;   // the slot runs on past the pin's end places
constexpr double kCarrierWall = 1.2;   // plate around the slot
constexpr double kCarrierBack = -0.1;  // z: the carrier stays behind the cam disc
constexpr double kSlotDepth = 0.6;     // a groove in the carrier's face, not cut through

// Cam: shaft and disc on world z through this point. The end face stands 3 px below (483, 212)
// so that the keyway's notch, turning 30 deg a step, passes the notch points within 7 px.
constexpr Vec2 kCamAxis = {171.17, -26.84};  // end face centre at (483, 215), see the keyway
constexpr double kShaftRadius = 13.3;        // the end face is 110 px tall
constexpr double kShaftEnd = 16.0;           // z of the end face
constexpr double kKeywayDepth = 4.0;         // along the shaft; its floor lies in shadow
constexpr double kKeywayInner = 7.0;  // from the axis: the notch shows about 0.7 of the way out
constexpr double kKeywayWidth = 6.0;
constexpr double kBaseRadius = 15.0;
// A wide nose: tip 23 mm out (over a turn rows 114 to 303), flanks that lift a follower over
// about 70 deg either side of the tip, so the crescent is pushed from cam position 1 to 5.
constexpr double kNoseCentre = 12.2;
constexpr double kNoseRadius = 10.8;
constexpr double kCamDiscFrontZ = 5.0;
// The cam disc runs from behind the crescent it drives to the shaft's start.
constexpr double kCamDiscBackZ = -2.0;
constexpr double kKeywayAtRest =
    30.6;  // world angle of the keyway at cam position 0: about 1 o'clock

// Up the bridge's face in the lever's frame: the line the link's upper ball keeps its centre on,
// and the face itself, both run this way.
inline Vec2 BridgeFaceDirection() {
  const double lean = kBridgeFaceLean * kDegree;
  return {-std::sin(lean), std::cos(lean)};
}

// Whether a direction from the crescent's outer centre (radians, any turn) meets its outer arc.
inline bool OnCrescentArc(double angle) {
  const double from = kCrescentArcFrom * kDegree, to = kCrescentArcTo * kDegree;
  const double turn = 2 * kPi;
  return from + std::fmod(std::fmod(angle - from, turn) + turn, turn) <= to;
}

}  // namespace quillmont::render::dim
