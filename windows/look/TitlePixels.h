#pragma once

#include <cstdint>

// The title picture as the screen takes it: assets/title.jpg decoded when the program is built
// (tools/raw-picture), row after row, one 0xffRRGGBB value a pixel. It lies in the program's
// read-only data, so showing it needs neither a decoder nor a copy.
namespace TitlePixels {

extern const int width;
extern const int height;
extern const std::uint32_t pixels[];

} // namespace TitlePixels
