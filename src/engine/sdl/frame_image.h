#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// One captured frame in memory: 32-bit ARGB pixels, rows top to bottom.
class FrameImage {
 public:
  struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
  };

  FrameImage() = default;
  FrameImage(int width, int height, std::vector<uint32_t> argb);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] bool empty() const { return pixels_.empty(); }
  [[nodiscard]] const std::vector<uint32_t>& pixels() const { return pixels_; }

  // The pixel at (x, y), or all zeros outside the image.
  [[nodiscard]] Rgba Pixel(int x, int y) const;
  // Writes a PNG file; false with `error` set when it cannot.
  [[nodiscard]] bool SavePng(const std::string& path, std::string& error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace qm
