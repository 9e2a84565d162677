/*
 * Builds signed payment-center requests and sends them to the sandbox on the loopback address. The
 * constructor seeds the identity parameters, the chained setters adjust them, and a send method
 * computes the signature from the sorted parameters while transmitting the possibly forged ones.
 * Sending changes nothing in the object, so a second send repeats the same nonce and timestamp.
 */
#include "pay_center_call.h"

#include "test_crypto.h"

#include <algorithm>
#include <ctime>

namespace qm {

// The sandbox is held by reference and asked for its port at send time, so it must outlive the
// call object.
PayCenterCall::PayCenterCall(const SandboxProcess& sandbox, std::string api)
    : sandbox_(sandbox), path_("/api/v1/" + std::move(api)), secret_(sandbox.AppSecret()) {
  Add("nonce", NewNonce());
  Add("app_key", sandbox.AppKey());
  Add("app_user_id", "10001");
  Add("timestamp", std::to_string(Now()));
}

int64_t PayCenterCall::Now() { return static_cast<int64_t>(std::time(nullptr)); }

std::string PayCenterCall::NewNonce() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string nonce;
  for (unsigned char byte : TestCrypto::RandomBytes(16)) {
    // The modulus keeps the index within the 36 characters and off the terminator: byte 0 gives
    // "a", byte 37 gives index 1, "b".
    nonce += kChars[byte % 36];
  }
  return nonce;
}

PayCenterCall& PayCenterCall::Add(std::string key, std::string value) {
  params_.emplace_back(std::move(key), std::move(value));
  return *this;
}

// The new value lands in params_, so it is signed as well as sent, unlike one given to Forge.
PayCenterCall& PayCenterCall::Set(const std::string& key, std::string value) {
  for (auto& param : params_) {
    if (param.first == key) {
      param.second = std::move(value);
      return *this;
    }
  }
  return Add(key, std::move(value));
}

PayCenterCall& PayCenterCall::SignWith(std::string secret) {
  secret_ = std::move(secret);
  return *this;
}

PayCenterCall& PayCenterCall::Forge(const std::string& key, std::string value) {
  forged_.emplace_back(key, std::move(value));
  return *this;
}

// A forged key that matches no parameter is ignored. Where a key is repeated, all its values are
// replaced, and the last Forge for a key wins.
std::vector<std::pair<std::string, std::string>> PayCenterCall::Sent() const {
  auto sent = Sorted();
  for (const auto& [key, value] : forged_) {
    for (auto& param : sent) {
      if (param.first == key) param.second = value;
    }
  }
  return sent;
}

PayCenterCall& PayCenterCall::ReadTimeoutSeconds(int seconds) {
  readTimeout_ = seconds;
  return *this;
}

std::vector<std::pair<std::string, std::string>> PayCenterCall::Sorted() const {
  // All keys here are lower-case letters and "_", for which byte order is the clients' order.
  auto sorted = params_;
  // Stable, so repeated keys keep the order in which they were added and the signed text stays
  // predictable.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return sorted;
}

std::string PayCenterCall::SignedText() const {
  std::string text;
  for (const auto& [key, value] : Sorted()) {
    // Key "a" with value "1" adds "YQ==MQ==&". The last parameter gets its "&" too, directly
    // before the secret.
    text += TestCrypto::Base64(key) + TestCrypto::Base64(value) + "&";
  }
  return text + secret_;
}

HttpReply PayCenterCall::Get() const {
  // As the clients send it: only "&" inside a value is escaped.
  std::string query = "signature=" + TestCrypto::Md5Hex(SignedText());
  for (const auto& [key, value] : Sent()) {
    query += "&" + key + "=" + TestCrypto::EscapeAmpersands(value);
  }
  httplib::Client client("127.0.0.1", sandbox_.Port());
  client.set_read_timeout(readTimeout_, 0);
  const httplib::Result result = client.Get(path_ + "?" + query);
  return HttpReply::From(result);
}

HttpReply PayCenterCall::Post() const {
  // A multimap ordered by key, so repeated keys survive. The signature does not depend on this
  // order, as SignedText sorts for itself.
  httplib::Params form;
  for (const auto& [key, value] : Sent()) {
    form.emplace(key, value);
  }
  form.emplace("signature", TestCrypto::Md5Hex(SignedText()));
  httplib::Client client("127.0.0.1", sandbox_.Port());
  client.set_read_timeout(readTimeout_, 0);
  const httplib::Result result = client.Post(path_, form);
  return HttpReply::From(result);
}

HttpReply PayCenterCall::PostMultipart() const {
  httplib::MultipartFormDataItems items;
  for (const auto& [key, value] : Sent()) {
    // The two empty strings are the file name and content type, which makes this a plain field and
    // not a file upload.
    items.push_back({key, value, "", ""});
  }
  items.push_back({"signature", TestCrypto::Md5Hex(SignedText()), "", ""});
  httplib::Client client("127.0.0.1", sandbox_.Port());
  client.set_read_timeout(readTimeout_, 0);
  const httplib::Result result = client.Post(path_, items);
  return HttpReply::From(result);
}

}  // namespace qm
