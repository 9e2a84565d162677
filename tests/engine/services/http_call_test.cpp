/*
 * Checks the parts of HttpCall that need no network: how form fields are encoded, when a form goes
 * out as multipart, and which calls are refused before sending. Each test is a table of calls with
 * the expected answer, built with FormOf or a small local helper. The three are linked, since the
 * encoded text is meant for forms that UsesMultipart turns down, and Problem looks at the call as
 * a whole. The URLs are never contacted.
 */
#include "engine/services/http_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Takes the list by value so that names and values can be moved out of it. Fields keep the order
// given, which the encoded text shows.
HttpCall FormOf(std::vector<std::pair<std::string, std::string>> fields) {
  HttpCall call;
  call.method = HttpMethod::Post;
  call.url = "http://127.0.0.1/form";
  for (auto& [name, value] : fields) call.AddField(std::move(name), std::move(value));
  return call;
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(HttpCallTest, UrlEncodedFormEscapesEverythingButUnreservedCharacters) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string encoded;
  };
  // A space becomes "+", so a real plus must turn into %2B or the receiver would read it as a
  // space. Text outside ASCII is escaped byte by byte: "ü" is two bytes in UTF-8 and gives %C3%BC.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"a", "1"}, {"b", "2"}}, "a=1&b=2"},
      {{{"key", ""}}, "key="},
      {{{"sig", "x y&z=w+v"}}, "sig=x+y%26z%3Dw%2Bv"},
      {{{"keep", "AZaz09-._*"}, {"tilde", "~/?#%"}}, "keep=AZaz09-._*&tilde=%7E%2F%3F%23%25"},
      {{{"名", "ü\n"}}, "%E5%90%8D=%C3%BC%0A"},
      {{{"b64", "ab+/c=="}}, "b64=ab%2B%2Fc%3D%3D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormOf(c.fields).UrlEncodedForm(), c.encoded);
  }
}

TEST(HttpCallTest, MultipartOnlyForBytePartsOrValuesOver256Characters) {
  struct Case {
    const char* what;
    HttpCall call;
    bool multipart;
  };
  // One short field would go URL-encoded; the byte part alone switches this call to multipart,
  // whatever its size.
  HttpCall withBytes = FormOf({{"a", "1"}});
  withBytes.AddBytes("file", "\x01\x02");
  std::vector<Case> cases;
  cases.push_back({"no fields", FormOf({}), false});
  cases.push_back({"256 ASCII characters", FormOf({{"v", std::string(256, 'x')}}), false});
  cases.push_back({"257 ASCII characters", FormOf({{"a", "1"}, {"v", std::string(257, 'x')}}), true});
  // Characters, not bytes: 256 two-byte characters are 512 bytes and still short enough.
  cases.push_back({"256 two-byte characters", FormOf({{"v", Repeat("é", 256)}}), false});
  cases.push_back({"257 two-byte characters", FormOf({{"v", Repeat("é", 257)}}), true});
  cases.push_back({"a long name is not a long value", FormOf({{std::string(300, 'n'), "1"}}), false});
  cases.push_back({"a byte part", withBytes, true});
  for (const Case& c : cases) {
    EXPECT_EQ(c.call.UsesMultipart(), c.multipart) << c.what;
  }
}

TEST(HttpCallTest, ProblemNamesCallsThatCannotBeSent) {
  struct Case {
    const char* what;
    HttpCall call;
    bool sendable;
  };
  // The method is left at its default, GET, so a body or a form added to the result makes a call
  // that cannot be sent.
  auto get = [](std::string name, std::string value) {
    HttpCall call;
    call.url = "http://127.0.0.1/x?a=1";
    call.AddHeader(std::move(name), std::move(value));
    return call;
  };
  HttpCall getWithBody = get("A", "1");
  getWithBody.body = "x";
  HttpCall getWithForm = get("A", "1");
  getWithForm.AddField("f", "1");
  HttpCall postBoth = FormOf({{"f", "1"}});
  postBoth.body = "{}";
  HttpCall postBody = FormOf({});
  postBody.body = "{}";
  postBody.contentType = "application/json";
  HttpCall noUrl = get("A", "1");
  noUrl.url.clear();

  // A line break in a value would end the header and start another one of the value's choosing, so
  // both CRLF and a bare LF are refused. The NUL case passes a length of 4, because a plain
  // literal would stop after "ab".
  std::vector<Case> cases = {
      {"plain GET", get("AppVer", "1.0.3"), true},
      {"empty header value", get("X-Empty", ""), true},
      {"POST with a raw body", postBody, true},
      {"POST with a form", FormOf({{"f", "1"}}), true},
      {"GET with a body", getWithBody, false},
      {"GET with a form", getWithForm, false},
      {"POST with a body and a form", postBoth, false},
      {"no URL", noUrl, false},
      {"empty header name", get("", "1"), false},
      {"space in a header name", get("Bad Name", "1"), false},
      {"colon in a header name", get("X:Y", "1"), false},
      {"line break in a header value", get("X-Sig", "abc\r\nX-Injected: 1"), false},
      {"bare LF in a header value", get("X-Sig", "abc\nX"), false},
      {"NUL in a header value", get("X-Sig", std::string("ab\0c", 4)), false},
  };
  for (const Case& c : cases) {
    const std::string problem = c.call.Problem();
    // An empty text means the call can be sent; any other text is the reason it cannot.
    EXPECT_EQ(problem.empty(), c.sendable) << c.what << ": " << problem;
    // The text goes to the log: it must not repeat a header's value.
    EXPECT_EQ(problem.find("abc"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace qm
