// Checks that a screenshot shows a drawn scene: enough distinct colours overall, and in the given
// regions (fractions of the picture, y down) the contrast that text or icons leave.
//   check_screenshot FILE.png [x0 y0 x1 y1]...
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
  if (argc < 2 || (argc - 2) % 4 != 0) {
    std::fprintf(stderr, "usage: check_screenshot FILE.png [x0 y0 x1 y1]...\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "check_screenshot: cannot read %s\n", argv[1]);
    return 1;
  }
  auto at = [&](int x, int y) { return px + 3 * (static_cast<size_t>(y) * w + x); };
  std::set<int> colours;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      unsigned char* p = at(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  int rc = 0;
  std::printf("%s: %dx%d, %zu distinct colours\n", argv[1], w, h, colours.size());
  if (colours.size() < 200) {
    std::printf("too few colours: the scene is not drawn\n");
    rc = 1;
  }
  for (int i = 2; i + 3 < argc; i += 4) {
    int x0 = static_cast<int>(std::atof(argv[i]) * w), y0 = static_cast<int>(std::atof(argv[i + 1]) * h);
    int x1 = static_cast<int>(std::atof(argv[i + 2]) * w), y1 = static_cast<int>(std::atof(argv[i + 3]) * h);
    int lo = 255 * 3, hi = 0;
    for (int y = y0; y < y1 && y < h; ++y)
      for (int x = x0; x < x1 && x < w; ++x) {
        unsigned char* p = at(x, y);
        int l = p[0] + p[1] + p[2];
        lo = l < lo ? l : lo;
        hi = l > hi ? l : hi;
      }
    bool ok = hi - lo > 300;
    std::printf("region %s %s %s %s: contrast %d %s\n", argv[i], argv[i + 1], argv[i + 2], argv[i + 3], hi - lo,
                ok ? "ok" : "too flat (no text or icons)");
    if (!ok) rc = 1;
  }
  stbi_image_free(px);
  return rc;
}
