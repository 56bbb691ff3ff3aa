// The typeface of the interface: DejaVu Sans, loaded through Dear ImGui's TrueType loader at
// every pixel size the labels ask for, so a caption of 16 px and a title of 72 px are both drawn
// from glyphs made at their own size. A size first asked for in a frame is drawn from the
// nearest size already made and joins the atlas before the next frame. Without the font file
// (the package is missing) ImGui's own bitmap font, scaled, stands in.
#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace sniper::frontend {

class UiFonts {
 public:
  // Needs the ImGui context; adds the first sizes to its atlas. Returns the line to log when the
  // typeface is missing, else an empty string.
  std::string init();
  // Call before the backend's new frame: makes the sizes asked for since the last frame.
  void prepareFrame();
  // The font for text of `pixels` high and the size to draw it at.
  ImFont* fontFor(float pixels, float& drawSize);

  bool trueType() const { return !file_.empty(); }
  std::size_t sizesMade() const { return fonts_.size(); }

 private:
  ImFont* add(float pixels);

  std::string file_;
  std::vector<ImFont*> fonts_;  // ascending sizes
  std::vector<float> sizes_;
  std::vector<float> wanted_;
};

// The typeface file: $SNIPER_UI_FONT when it is set, else the Debian package's DejaVu Sans.
// Empty, with `problem` set, when that file is missing or is not a TrueType font.
std::string findUiFontFile(std::string& problem);

}  // namespace sniper::frontend
