#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

// One frame's drawings as listed, in drawing order: each shape or text as its triangles (or as
// a fill or a copy), the texture they sample and where they may draw, known by a hash of all
// that; and the runs of drawings that make one large shape. Two lists in a row tell what changed.
struct DrawList {
  // One shape or text as listed: its triangles, the texture they sample, where they may draw.
  struct Item {
    SDL_Texture* texture = nullptr;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;  // indices count from the item's first vertex
    int indexCount = 0;
    SDL_Rect bounds{};  // on screen, inside the clip
    SDL_Rect clip{};
    bool clipped = false;
    // Drawn only whole across x (y): cut by a clip on that axis, its texels would shift.
    bool wholeX = false;
    bool wholeY = false;
    // Stretching a single texel across x (y): cut on that axis, its own corners move instead,
    // as SDL would lose the texel when cutting it.
    bool stretchX = false;
    bool stretchY = false;
    // An upright rectangle of one colour: filled straight (blended only when translucent).
    bool solid = false;
    // An upright texture cell as a tinted copy of its exact size: `texture` copied one to one,
    // or its `area` part scaled, multiplied by `color` when `modulated`.
    bool copy = false;
    bool modulated = false;
    SDL_Rect fill{};    // a solid fill's or a copy's rectangle
    SDL_Rect area{};    // a copy's part of its texture; empty: all of it
    SDL_Color color{};  // a solid fill's, a modulated copy's
    uint64_t hash = 0;
  };
  // The drawings of one large shape, and what it and all under it compose to inside its box.
  struct Group {
    size_t first = 0;
    size_t last = 0;
    SDL_Rect box{};
    uint64_t key = 0;
    SDL_Texture* layer = nullptr;  // when kept composed
    bool ripe = false;             // listed the same in the frame before: to be composed now
  };

  static constexpr uint64_t kHashStart = 14695981039346656037ull;
  // Mixes `size` bytes at `data` into `h`.
  static void Hash(uint64_t& h, const void* data, size_t size);

  void Clear();
  // How many leading drawings this list shares with `other`.
  [[nodiscard]] size_t CommonStart(const DrawList& other) const;

  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Item> items;
  std::vector<Group> groups;
};

}  // namespace qm
