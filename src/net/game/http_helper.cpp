/*
 * Builds failure texts from a reply: one for a bad status, with the whole decoded body, and one
 * for the transport outcome, with a fixed phrase when the error is empty.
 */
#include "net/game/http_helper.h"

#include "net/util/utf8_text.h"

namespace qm {

std::string HTTPHelper::StatusErrorText(const HttpReply& reply) {
  return "Request Successfully, but server error. Status Code: " + std::to_string(reply.status) +
         "-" + reply.statusMessage + ", Text: " + Utf8Text::Decode(reply.body);
}

std::string HTTPHelper::RequestErrorText(const HttpReply& reply) {
  return "result=" + std::string(HttpOutcomeName(reply.outcome)) +
         ", error=" + (reply.error.empty() ? std::string("No Exception") : reply.error);
}

}  // namespace qm
