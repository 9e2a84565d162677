#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One message of a catalogue. Entries with a context are the game's texts (context = the
// text's identifier); those without are the desktop entry's and the metainfo's.
struct PoEntry {
  bool hasContext = false;
  std::string context;
  std::string id;
  std::string text;  // empty: not translated
  bool fuzzy = false;
  int line = 0;  // of its msgid, for messages
};

// A gettext catalogue (.po or .pot) as translators' tools write it: comments, flags, msgctxt,
// msgid and msgstr with strings continued over lines. Obsolete entries (#~) are left out; plural
// forms are refused, since no text of the game has them.
class PoCatalogue {
 public:
  // Replaces the entries with those of `text`; false with `error` ("origin:line: what") on the
  // first fault, the entries then empty.
  [[nodiscard]] bool Parse(std::string_view text, std::string_view origin, std::string& error);
  [[nodiscard]] bool Load(const std::string& path, std::string& error);

  // Every entry but the header, in file order.
  [[nodiscard]] const std::vector<PoEntry>& Entries() const { return entries_; }
  [[nodiscard]] const PoEntry* Find(const PoEntry& like) const;
  // A field of the header entry ("Language"), empty when it has none.
  [[nodiscard]] std::string Header(std::string_view field) const;

 private:
  std::vector<PoEntry> entries_;
  std::string header_;
};

}  // namespace qm
