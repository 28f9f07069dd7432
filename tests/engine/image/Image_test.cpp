/*
 * Checks that the WebP, PNG and GIF decoders give exact pixels for good input and an ImageError
 * with a useful message for bad input. Pictures are encoded in memory, read from fixtures or
 * written out byte by byte, and ErrorOf turns a thrown ImageError into text to search. The later
 * tests concern limits: a decoder has to refuse a picture from its announced size or chunk
 * lengths, before it allocates memory for them.
 */
#include "engine/image/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Gif.h"

using namespace engine;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KELVORA_TEST_FIXTURES) / "images";

// Message of the ImageError that `load` throws, or "" when it throws none.
template <class F>
std::string ErrorOf(F load) {
  // Only ImageError is caught. An exception of another type escapes and fails the test.
  try {
    load();
  } catch (const ImageError& e) {
    return e.what();
  }
  return {};
}

std::vector<std::uint8_t> EncodeLossless(const Image& img) {
  std::uint8_t* out = nullptr;
  // Rows are packed without padding, so the stride is four bytes times the width. Lossless coding
  // lets the tests compare pixels exactly.
  const std::size_t n = WebPEncodeLosslessRGBA(img.pixels.data(), img.width, img.height, img.width * 4, &out);
  // The encoder returns 0 on failure, which makes this vector empty; the bytes are copied because
  // the buffer belongs to libwebp and is released with WebPFree.
  std::vector<std::uint8_t> bytes(out, out + n);
  WebPFree(out);
  return bytes;
}

}  // namespace

TEST(ImageFiles, WebPDecodesToExactRgbaWithAlpha) {
  Image src = Image::Filled(5, 3, {0, 0, 0, 0});
  src.SetPixel(0, 0, {255, 0, 0, 255});
  src.SetPixel(4, 2, {10, 200, 30, 128});
  src.SetPixel(2, 1, {1, 2, 3, 255});
  const std::vector<std::uint8_t> bytes = EncodeLossless(src);
  ASSERT_FALSE(bytes.empty());
  const Image img = DecodeWebP(bytes);
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 3);
  EXPECT_EQ(img.Pixel(0, 0), glm::u8vec4(255, 0, 0, 255)) << "rows run from the top";
  EXPECT_EQ(img.Pixel(4, 2), glm::u8vec4(10, 200, 30, 128));
  EXPECT_EQ(img.Pixel(2, 1), glm::u8vec4(1, 2, 3, 255));
  // Only alpha is compared, because the lossless encoder may change the colour under fully
  // transparent pixels.
  EXPECT_EQ(img.Pixel(1, 0).a, 0);
}

TEST(ImageFiles, PngWithoutAlphaBecomesOpaqueRgba) {
  const Image img = LoadPng(kFixtures / "rgb-3x2.png");
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.Pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(img.Pixel(2, 0), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(img.Pixel(0, 1), glm::u8vec4(10, 20, 30, 255));
  // LoadImageFile is given no format, and must arrive at the same pixels as LoadPng.
  EXPECT_EQ(LoadImageFile(kFixtures / "rgb-3x2.png").pixels, img.pixels) << "found by its signature";
}

TEST(ImageFiles, BadFilesGiveErrorsThatNameTheFileAndTheReason) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvora-image-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    // The unnamed stream closes at the end of the statement, so the file is complete when its path
    // is returned.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir / name;
  };
  std::vector<std::uint8_t> webp = EncodeLossless(Image::Filled(16, 16, {9, 9, 9, 255}));
  // Keeping the first half leaves the signature intact, so the failure comes from the missing data
  // and not from an unknown format.
  std::vector<std::uint8_t> cut(webp.begin(), webp.begin() + static_cast<long>(webp.size() / 2));
  std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
  // A PNG header that claims a picture 100000 pixels wide.
  std::vector<std::uint8_t> huge = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                    1,    0x86, 0xa0, 0,   0,    0,    1,    8,    6, 0, 0, 0,  0,   0,   0,   0};

  struct Case {
    // Names the case in a failure message; the expected text need only be a part of the error.
    std::string what;
    std::function<void()> load;
    std::string expected;
  };
  const std::filesystem::path missing = dir / "missing.webp";
  const std::filesystem::path textFile = write("text.webp", text);
  const std::filesystem::path cutFile = write("cut.webp", cut);
  // The width is stored high byte first: 0x000186a0 is 65536 + 34464 = 100000.
  const std::filesystem::path hugeFile = write("huge.png", huge);
  // The lambdas capture the paths by reference, so they have to run while those locals exist.
  const Case cases[] = {
      {"missing", [&] { LoadWebP(missing); }, "cannot read image '" + missing.string() + "'"},
      {"text as WebP", [&] { LoadWebP(textFile); }, "'" + textFile.string() + "' is not a WebP image"},
      {"text as PNG", [&] { LoadPng(textFile); }, "is not a PNG image"},
      {"text by signature", [&] { LoadImageFile(textFile); }, "neither a WebP nor a PNG"},
      {"PNG as WebP", [&] { LoadWebP(kFixtures / "rgb-3x2.png"); }, "is not a WebP image"},
      {"cut WebP", [&] { LoadWebP(cutFile); }, "'" + cutFile.string() + "'"},
      {"huge PNG", [&] { LoadPng(hugeFile); }, "unsupported size 100000x1"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.load);
    // A load that throws nothing gives an empty message, which contains none of the expected
    // texts, so wrongly accepting a file fails here too.
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
  }
  std::filesystem::remove_all(dir);
}

TEST(ImageFiles, APackagePictureIs256PixelsWithATransparentSurroundAndDecodesAtAnySize) {
  const std::filesystem::path file =
      std::filesystem::path(KELVORA_SOURCE_DIR) / "node_modules/@lobehub/fluent-emoji-3d/assets/1f600.webp";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "npm packages are not installed (scripts/setup)";
  const Image img = LoadWebP(file);
  EXPECT_EQ(img.width, 256);
  EXPECT_EQ(img.height, 256);
  EXPECT_EQ(img.Pixel(0, 0).a, 0);
  EXPECT_EQ(img.Pixel(128, 128).a, 255);

  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // 64 x 48 has another shape than the square source, which shows that the picture is scaled to
  // exactly the size asked for, without keeping its proportions.
  const Image small = DecodeWebPAt(bytes, 64, 48);
  EXPECT_EQ(small.width, 64);
  EXPECT_EQ(small.height, 48);
  EXPECT_EQ(small.pixels.size(), 64u * 48u * 4u);
  EXPECT_EQ(small.Pixel(0, 0).a, 0);
  EXPECT_EQ(small.Pixel(32, 24).a, 255);
  // The two pictures differ in size and cannot be compared pixel by pixel, so their average colour
  // and alpha are compared instead.
  const auto mean = [](const Image& i) {
    glm::dvec4 sum(0.0);
    for (int y = 0; y < i.height; ++y)
      for (int x = 0; x < i.width; ++x) sum += glm::dvec4(i.Pixel(x, y));
    return sum / double(i.width * i.height);
  };
  // The distance covers all four channels on a scale of 0 to 255. A difference of 2 in each one
  // gives sqrt(4 * 4) = 4, which is already too much.
  EXPECT_LT(glm::length(mean(img) - mean(small)), 4.0) << "the same picture, only smaller";
  EXPECT_THROW(DecodeWebPAt(bytes, 0, 10), ImageError);
  // Forty bytes are far less than the picture needs, so the data ends early.
  EXPECT_THROW(DecodeWebPAt(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40), 64, 64), ImageError);
}

TEST(ImageFiles, PicturesBeyondTheDecodeBudgetAreRefusedBeforeTheyAreDecoded) {
  // 6,920 bytes: 300 frames of one pixel on a 1024 x 1024 canvas, each a whole 4 MB frame.
  std::vector<std::uint8_t> frames;
  {
    std::ifstream in(kFixtures / "many-frames.gif", std::ios::binary);
    frames.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The cut below relies on this exact layout: 19 bytes of header, 300 records of 23 and one
  // closing byte make 6920.
  ASSERT_EQ(frames.size(), 6920u);
  // A frame takes 1024 * 1024 * 4 bytes, or 4 MB. Sixteen fill the 64 MB, and the seventeenth is
  // the first one over.
  EXPECT_NE(ErrorOf([&] { DecodeGif(frames); }).find("more than 64 MB of frames (17 of 1024x1024)"), std::string::npos);
  // The first 16 frames are within the budget: each record is 23 bytes after the 19 of the header.
  std::vector<std::uint8_t> sixteen(frames.begin(), frames.begin() + 19 + 16 * 23);
  // 0x3b is the GIF trailer, which the cut removed; it ends the shortened file properly.
  sixteen.push_back(0x3b);
  // Sixteen frames come to exactly 64 MB, so the limit itself is still allowed.
  EXPECT_EQ(DecodeGif(sixteen).frames.size(), 16u);

  // Headers announcing 5000 x 5000, within the side limit but 100 MB decoded.
  const std::vector<std::uint8_t> png = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                         13,   'I',  'H', 'D', 'R',  0,    0,    0x13, 0x88, 0, 0,
                                         0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  // Lossless WebP stores each side less one in 14 bits, width in the low bits and height above it.
  // The four shifts below write the value low byte first.
  const std::uint32_t bits = (5000 - 1) | ((5000 - 1) << 14);
  // The RIFF size of 26 counts what follows it: 4 bytes for WEBP, 8 for the chunk header and 14 of
  // chunk data.
  const std::vector<std::uint8_t> webp = {'R',
                                          'I',
                                          'F',
                                          'F',
                                          26,
                                          0,
                                          0,
                                          0,
                                          'W',
                                          'E',
                                          'B',
                                          'P',
                                          'V',
                                          'P',
                                          '8',
                                          'L',
                                          14,
                                          0,
                                          0,
                                          0,
                                          0x2f,
                                          std::uint8_t(bits),
                                          std::uint8_t(bits >> 8),
                                          std::uint8_t(bits >> 16),
                                          std::uint8_t(bits >> 24),
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0};
  EXPECT_NE(ErrorOf([&] { DecodePng(png); }).find("is 5000x5000, more than 64 MB decoded"), std::string::npos);
  // Each side passes on its own. The product, 5000 * 5000 * 4 = 100,000,000 bytes, is what breaks
  // the limit.
  EXPECT_NE(ErrorOf([&] { DecodeWebP(webp); }).find("is 5000x5000, more than 64 MB decoded"), std::string::npos);
}

TEST(ImageFiles, APngWhoseChunksTheDecoderWouldMishandleIsRefused) {
  // Found by fuzzing: the decoder would copy an empty first data chunk into a buffer it has not
  // made, and would make a buffer as large as a data chunk claims before reading it.
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',  // signature
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R',  0, 0, 0, 1, 0,
                                         0,    0,   1,   8,   6,    0,    0,    0,    0, 0, 0, 0,  // 1 x 1 RGBA
                                         0,    0,   0,   0,   'I',  'D',  'A',  'T',  0, 0, 0, 0,  // empty data
                                         0,    0,   0,   0,   'I',  'E',  'N',  'D',  0, 0, 0, 0};
  EXPECT_NE(ErrorOf([&] { DecodePng(png); }).find("damaged PNG image: empty data"), std::string::npos);
  std::vector<std::uint8_t> claims = png;
  // Byte 33 is the top byte of the data chunk's length: the signature takes 8 bytes, and the
  // header chunk 4 + 4 + 13 + 4 = 25. The length becomes 0x7f000000, far beyond the end of the
  // file.
  claims[33] = 0x7f;  // the data chunk claims 2 GB
  EXPECT_NE(ErrorOf([&] { DecodePng(claims); }).find("damaged PNG image: a chunk runs past the end"),
            std::string::npos);
}
