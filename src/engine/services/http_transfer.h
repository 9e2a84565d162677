#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/http_call.h"
#include "engine/services/http_reply.h"

namespace qm {

// One HttpCall turned into a libcurl easy handle, with the buffers its reply fills.
// HttpClient owns it while it runs on the multi handle.
class HttpTransfer {
 public:
  // Builds the handle; when the call cannot be sent, Problem() says why and Handle() is not to
  // be run.
  HttpTransfer(uint64_t id, HttpCall call, size_t bodyLimit, double connectSeconds);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  [[nodiscard]] uint64_t Id() const { return id_; }
  [[nodiscard]] CURL* Handle() const { return easy_; }
  [[nodiscard]] const std::string& Problem() const { return problem_; }
  // Method and URL path for the log: never the query, headers or body, which carry signatures.
  [[nodiscard]] const std::string& Label() const { return label_; }

  // The reply of a transfer that libcurl reports done with `code`.
  HttpReply Finish(CURLcode code);

 private:
  template <typename T>
  void Set(CURLoption option, T value);
  void SetUpHeaders(const HttpCall& call);
  void SetUpBody(HttpCall& call);

  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnConnected(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);

  uint64_t id_;
  size_t bodyLimit_;
  double timeLimitSeconds_;
  double connectSeconds_;
  std::string label_;
  std::string problem_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::string requestBody_;
  std::string body_;
  std::string statusMessage_;
  bool connected_ = false;
  bool bodyTooLarge_ = false;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace qm
