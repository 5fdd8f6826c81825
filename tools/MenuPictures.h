#pragma once
// The menus' pictures (sizes beside each drawing).
#include "kit/ImageCodec.h"
#include "tools/GlyphRenderer.h"

namespace tools::menu_pictures {

// The two faces the menu pictures write with.
struct Faces {
  GlyphRenderer bold;
  GlyphRenderer regular;
  // 0, or nonzero when a font file is missing.
  int Open();
};

image_codec::RgbaImage Background();
image_codec::RgbaImage Title(Faces& faces);
image_codec::RgbaImage SelectionBall();
image_codec::RgbaImage SmallBox();
image_codec::RgbaImage MiddleBox();
image_codec::RgbaImage LargeBox();
image_codec::RgbaImage ValueBox(int width, int height);
image_codec::RgbaImage ValueBoxEnd();
image_codec::RgbaImage LostState(Faces& faces);
image_codec::RgbaImage GroupTable();
image_codec::RgbaImage Bracket(Faces& faces);
image_codec::RgbaImage BlankFlag();
image_codec::RgbaImage OptionsConnected(Faces& faces);
image_codec::RgbaImage AccountField();
image_codec::RgbaImage EmailHint(Faces& faces);
image_codec::RgbaImage Keyboard(Faces& faces, bool lit);
image_codec::RgbaImage ListBoard();
image_codec::RgbaImage Dot(bool green);
image_codec::RgbaImage ListArrow(bool up);
image_codec::RgbaImage AccountActivated(Faces& faces);

}  // namespace tools::menu_pictures
