/*
 * Reads a PO file line by line into entries. Parse() keeps one entry under way and remembers its
 * current field, to which continuation strings are appended; a comment, the start of another entry
 * or the end of the text closes it. The entry with no context and an empty msgid goes to header_
 * for Header(), the others to entries_ for Find(). An error in the text discards everything read
 * so far.
 */
#include "po_catalogue.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace qm {
namespace {

// The text of a quoted PO string ("...", C escapes), nullopt when it is not one.
std::optional<std::string> Unquote(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') return std::nullopt;
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A backslash in last place means the closing quote was itself escaped, as in "abc\", so the
    // string never ended.
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

bool PoCatalogue::Parse(std::string_view text, std::string_view origin, std::string& error) {
  entries_.clear();
  header_.clear();
  enum class Field { None, Context, Id, Text };
  PoEntry entry;
  Field field = Field::None;
  // The fuzzy mark stands in a comment before its entry, so it is held here until the next msgctxt
  // or msgid takes it.
  bool fuzzyNext = false;
  bool seenId = false;
  bool seenText = false;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = std::string(origin) + ":" + std::to_string(lineNumber) + ": " + what;
    entries_.clear();
    header_.clear();
    return false;
  };
  // Closes the entry under way; false when it lacks its msgid or msgstr.
  auto finish = [&]() {
    // Nothing is under way, which is no error: an empty text or one of comments only parses to no
    // entries.
    if (!seenId && !entry.hasContext && field == Field::None) return true;
    if (!seenId || !seenText) return false;
    if (!entry.hasContext && entry.id.empty()) {
      header_ = entry.text;
    } else {
      entries_.push_back(std::move(entry));
    }
    entry = PoEntry{};
    field = Field::None;
    seenId = seenText = false;
    return true;
  };

  size_t start = 0;
  // With "a\n" the second pass sees an empty line at start 2, then start becomes 3 and the loop
  // ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimLeft(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    // A blank line does not close an entry; "\r" is what remains of one with CRLF ends.
    if (line.empty() || line == "\r") continue;
    // Obsolete entries are skipped before the comment test below, so they neither close an entry
    // nor set the fuzzy mark.
    if (line.starts_with("#~")) continue;
    if (line.front() == '#') {
      if (field != Field::None && !finish()) return fail("an entry without its msgid or msgstr");
      if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
      continue;
    }
    if (line.front() == '"') {
      const std::optional<std::string> more = Unquote(line);
      if (!more) return fail("a bad string");
      switch (field) {
        case Field::Context: entry.context += *more; break;
        case Field::Id: entry.id += *more; break;
        case Field::Text: entry.text += *more; break;
        case Field::None: return fail("a string outside an entry");
      }
      continue;
    }
    const size_t space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    const std::optional<std::string> value =
        space == std::string_view::npos ? std::nullopt : Unquote(TrimLeft(line.substr(space)));
    if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) return fail("plural forms are not used here");
    if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgstr")
      return fail("unknown keyword \"" + std::string(keyword) + "\"");
    if (!value) return fail(std::string(keyword) + " without a proper string");
    // A msgid right after a msgctxt belongs to the same entry; otherwise either keyword starts a
    // new one, and the previous must be complete.
    if (keyword == "msgctxt" || (keyword == "msgid" && field != Field::Context)) {
      if (field != Field::None && !finish()) return fail("an entry without its msgid or msgstr");
      entry.fuzzy = fuzzyNext;
      fuzzyNext = false;
    }
    if (keyword == "msgctxt") {
      entry.hasContext = true;
      entry.context = *value;
      field = Field::Context;
    } else if (keyword == "msgid") {
      entry.id = *value;
      entry.line = lineNumber;
      seenId = true;
      field = Field::Id;
    } else {
      // The msgid must come directly before, so a second msgstr in one entry is refused as well.
      if (field != Field::Id) return fail("msgstr without its msgid");
      entry.text = *value;
      seenText = true;
      field = Field::Text;
    }
  }
  if (!finish()) return fail("an entry without its msgid or msgstr");
  return true;
}

bool PoCatalogue::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

// Matches on context and id only, and an empty context differs from none. The pointer leads into
// entries_, so the next Parse or Load invalidates it.
const PoEntry* PoCatalogue::Find(const PoEntry& like) const {
  for (const PoEntry& e : entries_)
    if (e.hasContext == like.hasContext && e.context == like.context && e.id == like.id) return &e;
  return nullptr;
}

std::string PoCatalogue::Header(std::string_view field) const {
  // The colon is part of the prefix, so "Language" finds "Language: de" and returns "de" but does
  // not stop at "Language-Team:". An absent field gives an empty string.
  const std::string prefix = std::string(field) + ":";
  size_t start = 0;
  while (start < header_.size()) {
    size_t end = header_.find('\n', start);
    if (end == std::string::npos) end = header_.size();
    const std::string_view line = std::string_view(header_).substr(start, end - start);
    if (line.starts_with(prefix)) return std::string(TrimLeft(line.substr(prefix.size())));
    start = end + 1;
  }
  return {};
}

}  // namespace qm
