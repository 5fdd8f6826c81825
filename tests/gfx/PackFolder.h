#pragma once
// A fresh temporary folder holding one small "GDvf" pack built from PNG images
// made in the test; removed with everything in it afterwards.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ImageCodec.h"
#include "platform/Text.h"
#include "tools/PackWriter.h"

struct Rgba {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
};

inline image_codec::RgbaImage MakeImage(int32_t width, int32_t height, Rgba fill = {}) {
  image_codec::RgbaImage image{width, height, {}};
  image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int32_t i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {fill.r, fill.g, fill.b, fill.a});
  }
  return image;
}

inline void SetPixel(image_codec::RgbaImage& image, int32_t x, int32_t y, Rgba colour) {
  uint8_t* at = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  at[0] = colour.r;
  at[1] = colour.g;
  at[2] = colour.b;
  at[3] = colour.a;
}

class PackFolder {
 public:
  PackFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("rb-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~PackFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  PackFolder(const PackFolder&) = delete;
  PackFolder& operator=(const PackFolder&) = delete;

  void Add(std::string_view packPath, const image_codec::RgbaImage& image, bool compress = false) {
    const std::vector<uint8_t> png = image_codec::EncodePng(image);
    tools::AddFile(root_, packPath, png, compress);
  }

  // Writes the pack as fileName and returns its absolute path in the device's
  // form, which the archive opens wherever the program folder is.
  std::u16string Write(const std::string& fileName = "gfx.dat") const {
    const std::filesystem::path file = path_ / fileName;
    tools::WritePackFile(file, root_);
    std::u16string device = platform::Utf8ToUtf16(file.native());
    for (char16_t& ch : device) {
      if (ch == u'/') ch = u'\\';
    }
    return device;
  }

 private:
  std::filesystem::path path_;
  tools::PackNode root_ = tools::MakeRoot();
};
