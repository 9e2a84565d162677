/*
 * Turns a JSON table into a map from identifier to language to text, then answers lookups from it.
 * Load reads the file and hands it to Parse, which builds the new map aside and moves it in only
 * once the input has proved to be an object. Text logs each gap once by remembering it in
 * `reported_`.
 */
#include "engine/services/text_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace qm {

// `language_` copies `fallback_`, not the parameter, which has been moved from by then. This
// relies on `fallback_` being declared first.
TextTable::TextTable(std::string fallbackLanguage) : fallback_(std::move(fallbackLanguage)), language_(fallback_) {}

TextTable::~TextTable() {
  if (main_ == this) main_ = nullptr;
}

bool TextTable::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("text table " + path + ": cannot be opened; texts stay as they were");
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  return Parse(content.str(), path);
}

bool TextTable::Parse(std::string_view json, std::string_view origin) {
  const std::string where = "text table " + std::string(origin);
  // The false turns exceptions off, so bad input gives a discarded value.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(where + ": not valid JSON (or not UTF-8); texts stay as they were");
    return false;
  }
  if (!doc.is_object()) {
    Log::Error(where + ": the top level is not an object of identifiers; texts stay as they were");
    return false;
  }
  std::map<std::string, Translations, std::less<>> texts;
  for (const auto& [id, entry] : doc.items()) {
    if (!entry.is_object()) {
      Log::Error(where + ": entry " + id + " is not an object of languages; skipped");
      continue;
    }
    Translations& translations = texts[id];
    for (const auto& [language, text] : entry.items()) {
      if (!text.is_string()) {
        Log::Error(where + ": " + id + "/" + language + " is not a text; skipped");
        continue;
      }
      translations[language] = text.get<std::string>();
    }
  }
  texts_ = std::move(texts);
  // Gaps in the new texts are logged afresh.
  reported_.clear();
  return true;
}

// The pointer dangles after the next successful Parse replaces the map.
const std::string* TextTable::Find(std::string_view id, std::string_view language) const {
  const auto entry = texts_.find(id);
  if (entry == texts_.end()) return nullptr;
  const auto text = entry->second.find(language);
  return text == entry->second.end() ? nullptr : &text->second;
}

std::string TextTable::Translate(std::string_view key) { return main_ ? main_->Text(key) : std::string(key); }

std::string TextTable::Text(std::string_view id) const {
  if (const std::string* text = Find(id, language_)) return *text;
  const std::string* fallback = Find(id, fallback_);
  // emplace reports true only for a pair not yet in the set. This const method therefore writes to
  // the table.
  if (reported_.emplace(std::string(id), language_).second) {
    Log::Warning("text " + std::string(id) + " has no " + language_ + " translation; " +
                 (fallback ? "using " + fallback_ : "showing its identifier"));
  }
  return fallback ? *fallback : std::string(id);
}

}  // namespace qm
