/*
 * Keeps request parameters in insertion order and writes them out as a query string or as form
 * fields. Both writers take the text from ParamValue, but only the query writer escapes it, and
 * only the form writer skips items lacking a key or a value. Callers building a query can ask
 * Problem first, because AppendQuery writes such items as they are. Both writers follow the
 * current order, so SortByKey has to run before them where sorted output is needed.
 */
#include "net/common/param_list.h"

#include <algorithm>

#include "net/util/debug_log.h"

namespace qm {
namespace {

// -1 lies below every byte value, so "a_b" sorts before "a1b" although '_' is 0x5F and '1' is
// 0x31. The unsigned cast puts non-ASCII bytes after ASCII ones.
int Rank(char c) { return c == '_' ? -1 : static_cast<unsigned char>(c); }

bool QuerySafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$'()*,;:@/?=").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

ParamValue* ParamList::Find(std::string_view key) {
  for (Item& item : items_)
    if (item.first == key) return &item.second;
  return nullptr;
}

const ParamValue* ParamList::Find(std::string_view key) const {
  for (const Item& item : items_)
    if (item.first == key) return &item.second;
  return nullptr;
}

bool ParamList::KeyLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Rank(x) < Rank(y); });
}

void ParamList::SortByKey() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return KeyLess(a.first, b.first); });
}

std::optional<std::string> ParamList::Problem() const {
  for (const Item& item : items_) {
    if (item.first.empty()) return std::string(" error:Key=null");
    if (!item.second.HasValue()) return std::string(" error:Value=null");
  }
  return std::nullopt;
}

void ParamList::AppendQuery(std::string& out) const {
  std::string text;
  for (const Item& item : items_) {
    // The first pair gets its '&' too, so the output continues whatever `out` already holds.
    out.push_back('&');
    out.append(item.first);
    out.push_back('=');
    // One buffer serves all items; without the clear, each value would carry the earlier ones in
    // front.
    text.clear();
    item.second.AppendText(text);
    AppendQueryValue(out, text);
  }
}

bool ParamList::Sendable(const Item& item, std::string_view generator, std::string_view api) {
  const char* problem = item.first.empty()        ? " error:Key=null"
                        : !item.second.HasValue() ? " error:Value=null"
                                                  : nullptr;
  if (!problem) return true;
  DebugLog::LogError(std::string(DebugLog::HttpError)
                         .append(generator)
                         .append(" api=")
                         .append(api)
                         .append(problem)
                         .append(DebugLog::End));
  return false;
}

void ParamList::AddFormFields(HttpCall& call, std::string_view generator, std::string_view api) const {
  for (const Item& item : items_) {
    if (Sendable(item, generator, api)) call.AddField(item.first, item.second.Text());
  }
}

void ParamList::AppendQueryValue(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (QuerySafe(c)) {
      out.push_back(ch);
    } else {
      // Escapes byte by byte: a space gives "%20", and a two-byte character such as C3 A9 gives
      // "%C3%A9".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

}  // namespace qm
