/*
 * Hands text to and from SDL's clipboard while its video subsystem runs, and a string in the
 * object otherwise.
 */
#include "engine/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace qm {

bool SdlClipboard::HaveDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool SdlClipboard::SetText(std::string_view utf8) {
  if (!HaveDisplay()) {
    kept_.assign(utf8);
    return true;
  }
  // A view need not end in a zero byte, which SDL's C string needs.
  const std::string text(utf8);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("clipboard: cannot place the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlClipboard::GetText() const {
  if (!HaveDisplay()) return kept_;
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

}  // namespace qm
