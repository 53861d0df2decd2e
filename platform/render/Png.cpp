// The one place the PNG writer is compiled; static so it cannot clash with another copy.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/render/Renderer.h"

namespace rp {

namespace {
void collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no pixels to write";
    return false;
  }
  // Encoded in memory and written here, so that a failed write or close (a full disk) is seen.
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(collect, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
    if (error) *error = "cannot encode the picture for " + path;
    return false;
  }
  auto failed = [&](std::FILE* f) {
    int code = errno;
    if (f) std::fclose(f);
    if (error) *error = "cannot write " + path + (code ? std::string(": ") + std::strerror(code) : std::string());
    return false;
  };
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return failed(nullptr);
  if (std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fflush(f) != 0) return failed(f);
  if (std::fclose(f) != 0) return failed(nullptr);
  return true;
}

}  // namespace rp
