#pragma once

namespace quillmont::render {

// How one kind of surface takes the light. Colours are 0..255 per channel, straight into the frame.
struct Finish {
  double red, green, blue;  // albedo
  double ambient;           // light that reaches faces turned away from the lamp
  double diffuse;           // share of the lamp on a face turned straight at it
  double specular;          // strength of the lamp's mirror highlight, 0..255
  double shininess;         // highlight tightness
  double grain;             // half-spread of the grain in levels; 0 for a smooth finish
  double glint;             // what a rare grain adds where the lamp falls full on it, levels
  // Share of the highlight's lobe above which it rises as a square root toward its peak, so the
  // highlight's top spreads into a patch of nearly its peak colour; 1 keeps the plain lobe.
  double knee = 1;
};

}  // namespace quillmont::render
