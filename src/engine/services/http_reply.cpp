/*
 * Maps each transport outcome to fixed text, and a value outside the enumerators falls past the
 * switch and yields "Error".
 */
#include "engine/services/http_reply.h"

namespace qm {

std::string_view HttpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Finished: return "Finished";
    case HttpOutcome::Error: return "Error";
    case HttpOutcome::Aborted: return "Aborted";
    case HttpOutcome::ConnectionTimedOut: return "ConnectionTimedOut";
    case HttpOutcome::TimedOut: return "TimedOut";
  }
  return "Error";
}

}  // namespace qm
