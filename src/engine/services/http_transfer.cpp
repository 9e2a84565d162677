#include "engine/services/http_transfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace qm {
namespace {

// At least 1 ms (0 would mean "no limit" to libcurl), at most what a long of milliseconds holds.
long Millis(double seconds) { return std::lround(std::clamp(seconds * 1000.0, 1.0, 2147483647.0)); }

bool HasHeader(const HttpCall& call, std::string_view name) {
  return std::any_of(call.headers.begin(), call.headers.end(), [name](const auto& header) {
    return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  });
}

// The path of `url`, or an error text in `problem` when libcurl cannot parse it.
std::string PathOf(const std::string& url, std::string& problem) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) {
    problem = "out of memory";
    return {};
  }
  char* path = nullptr;
  CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  if (rc == CURLUE_OK) rc = curl_url_get(parsed, CURLUPART_PATH, &path, 0);
  std::string result;
  if (rc == CURLUE_OK) {
    result = path;
  } else {
    problem = std::string("malformed URL: ") + curl_url_strerror(rc);
  }
  curl_free(path);
  curl_url_cleanup(parsed);
  return result;
}

}  // namespace

HttpTransfer::HttpTransfer(uint64_t id, HttpCall call, size_t bodyLimit, double connectSeconds)
    : id_(id), bodyLimit_(bodyLimit), timeLimitSeconds_(call.timeLimitSeconds), connectSeconds_(connectSeconds) {
  const bool get = call.method == HttpMethod::Get;
  std::string urlProblem;
  label_ = (get ? "GET " : "POST ") + PathOf(call.url, urlProblem);
  if (!urlProblem.empty()) label_ += "(malformed URL)";
  problem_ = call.Problem();
  if (problem_.empty()) problem_ = urlProblem;
  if (!problem_.empty()) return;

  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    problem_ = "could not create a transfer";
    return;
  }
  Set(CURLOPT_PRIVATE, static_cast<void*>(this));
  Set(CURLOPT_URL, call.url.c_str());
  // Only the web: a URL from a server's answer must not reach files or other protocols.
  Set(CURLOPT_PROTOCOLS_STR, "http,https");
  // libcurl must not raise or catch signals in our process (name look-up time-outs use SIGALRM).
  Set(CURLOPT_NOSIGNAL, 1L);
  Set(CURLOPT_ERRORBUFFER, errorBuffer_);
  Set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  Set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  Set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  Set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  Set(CURLOPT_PREREQFUNCTION, &HttpTransfer::OnConnected);
  Set(CURLOPT_PREREQDATA, static_cast<void*>(this));
  // One send is one attempt: on a kept-alive connection that turns out dead libcurl would send
  // the request again by itself, and the server would see one attempt more than the caller
  // allows (with the same nonce). A connection of its own per request leaves none to resend on.
  Set(CURLOPT_FRESH_CONNECT, 1L);
  Set(CURLOPT_FORBID_REUSE, 1L);
  Set(CURLOPT_CONNECTTIMEOUT_MS, Millis(connectSeconds_));
  if (timeLimitSeconds_ > 0) Set(CURLOPT_TIMEOUT_MS, Millis(timeLimitSeconds_));
  if (get) {
    Set(CURLOPT_HTTPGET, 1L);
  } else {
    SetUpBody(call);
  }
  SetUpHeaders(call);
}

HttpTransfer::~HttpTransfer() {
  // The handle goes first: it still points at the form and the header list.
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_mime_free(mime_);
  curl_slist_free_all(headers_);
}

template <typename T>
void HttpTransfer::Set(CURLoption option, T value) {
  const CURLcode rc = curl_easy_setopt(easy_, option, value);
  if (rc != CURLE_OK && problem_.empty()) problem_ = std::string("transfer setup failed: ") + curl_easy_strerror(rc);
}

void HttpTransfer::SetUpBody(HttpCall& call) {
  if (call.UsesMultipart()) {
    mime_ = curl_mime_init(easy_);
    if (mime_ == nullptr) {
      problem_ = "out of memory";
      return;
    }
    for (const HttpCall::Field& field : call.form) {
      curl_mimepart* part = curl_mime_addpart(mime_);
      curl_mime_name(part, field.name.c_str());
      curl_mime_data(part, field.value.data(), field.value.size());
      if (field.isBytes) {
        if (!field.fileName.empty()) curl_mime_filename(part, field.fileName.c_str());
        curl_mime_type(part, field.contentType.empty() ? "application/octet-stream" : field.contentType.c_str());
      }
    }
    Set(CURLOPT_MIMEPOST, mime_);
    return;
  }
  requestBody_ = call.form.empty() ? std::move(call.body) : call.UrlEncodedForm();
  Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
  Set(CURLOPT_POSTFIELDS, requestBody_.c_str());
}

void HttpTransfer::SetUpHeaders(const HttpCall& call) {
  auto append = [this](const std::string& line) {
    curl_slist* grown = curl_slist_append(headers_, line.c_str());
    if (grown == nullptr) {
      if (problem_.empty()) problem_ = "out of memory";
      return;
    }
    headers_ = grown;
  };
  // No "Expect: 100-continue" pause before larger bodies; our servers answer at once.
  append("Expect:");
  if (call.method == HttpMethod::Post && mime_ == nullptr && !HasHeader(call, "Content-Type")) {
    const std::string type = !call.form.empty()         ? "application/x-www-form-urlencoded"
                             : call.contentType.empty() ? "application/octet-stream"
                                                        : call.contentType;
    append("Content-Type: " + type);
  }
  for (const auto& [name, value] : call.headers) {
    // libcurl drops a header written "Name:"; "Name;" sends it with an empty value.
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  Set(CURLOPT_HTTPHEADER, headers_);
}

HttpReply HttpTransfer::Finish(CURLcode code) {
  HttpReply reply;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  reply.status = static_cast<int>(status);
  reply.statusMessage = std::move(statusMessage_);
  if (code == CURLE_OK) {
    reply.outcome = HttpOutcome::Finished;
    reply.body = std::move(body_);
    return reply;
  }
  reply.error = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(code);
  if (bodyTooLarge_) {
    reply.error = "reply body is larger than the limit of " + std::to_string(bodyLimit_) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    // libcurl reports both limits with one code. Before a connection exists the smaller limit is
    // the one that ran out; the connect limit only counts when it is the smaller.
    const bool connectLimitFirst = timeLimitSeconds_ <= 0 || connectSeconds_ < timeLimitSeconds_;
    reply.outcome = !connected_ && connectLimitFirst ? HttpOutcome::ConnectionTimedOut : HttpOutcome::TimedOut;
  }
  return reply;
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  const size_t bytes = size * count;
  if (bytes > transfer->bodyLimit_ - transfer->body_.size()) {
    transfer->bodyTooLarge_ = true;
    return 0;  // anything but `bytes` stops the transfer
  }
  transfer->body_.append(data, bytes);
  return bytes;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  const size_t bytes = size * count;
  std::string_view line(data, bytes);
  // Every status line (an interim "100 Continue" too) replaces the last: "HTTP/1.1 404 Not Found".
  if (line.starts_with("HTTP/")) {
    const size_t afterVersion = line.find(' ');
    const size_t afterCode = afterVersion == std::string_view::npos ? afterVersion : line.find(' ', afterVersion + 1);
    std::string_view reason = afterCode == std::string_view::npos ? std::string_view() : line.substr(afterCode + 1);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
      reason.remove_suffix(1);
    }
    transfer->statusMessage_.assign(reason);
  }
  return bytes;
}

int HttpTransfer::OnConnected(void* self, char*, char*, int, int) {
  static_cast<HttpTransfer*>(self)->connected_ = true;
  return CURL_PREREQFUNC_OK;
}

}  // namespace qm
