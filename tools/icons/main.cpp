// quillomar-icons SVG OUTDIR NAME SIZE...: draws the SVG icon as OUTDIR/SIZExSIZE/apps/NAME.png
// for each size, so the hicolor theme gets its PNGs without any picture kept in git.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Opens the SVG anew for each size, so every picture is drawn from the vectors rather than scaled
// from another.
bool DrawOne(const std::string& svg, const std::filesystem::path& out, int size) {
  SDL_RWops* in = SDL_RWFromFile(svg.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "quillomar-icons: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
    return false;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  // Closed before the result is checked, so the failure path releases it too.
  SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "quillomar-icons: cannot draw %s: %s\n", svg.c_str(), IMG_GetError());
    return false;
  }
  std::error_code ec;
  // Folders that already exist are no error, so a second run writes into the same tree.
  std::filesystem::create_directories(out.parent_path(), ec);
  const bool ok = !ec && IMG_SavePNG(picture, out.string().c_str()) == 0;
  if (!ok) std::fprintf(stderr, "quillomar-icons: cannot write %s: %s\n", out.string().c_str(), IMG_GetError());
  SDL_FreeSurface(picture);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: quillomar-icons SVG OUTDIR NAME SIZE...\n");
    return 2;
  }
  const std::string svg = argv[1];
  const std::filesystem::path dir = argv[2];
  const std::string name = argv[3];
  for (int i = 4; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The end check refuses trailing text: "48px" parses as 48 but stops at the p. Sizes from 16
    // to 1024 pass, both included.
    if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "quillomar-icons: bad size \"%s\"\n", text.c_str());
      return 2;
    }
    const std::string folder = text + "x" + text;
    // Sizes are checked and drawn in turn, so "48 abc" leaves the 48 picture on disk and exits
    // with 2; a failed drawing exits with 1.
    if (!DrawOne(svg, dir / folder / "apps" / (name + ".png"), size)) return 1;
  }
  return 0;
}
