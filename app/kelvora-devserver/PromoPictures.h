#pragma once
#include <string>

// Pictures for the promoted apps, drawn on the fly: no binary files in the repository.
namespace devserver {

// A rounded square in the app's colour with a lighter ring; `wide` gives a 3:1 banner.
std::string PngPicture(unsigned seed, bool wide);
// An animated GIF: a dot circling inside a square of the app's colour, 12 frames.
std::string GifPicture(unsigned seed);

}  // namespace devserver
