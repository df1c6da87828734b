/*
 * Maps a decoded answer onto the envelope fields by name and marks an answer that carries no
 * envelope.
 */
#include "app/core/network/TQResponseModel.h"

QV_DEFINE_MODEL(TQResponseModel)

TQResponseModel TQResponseModel::initWithAnswer(const base::Json& answer) {
  TQResponseModel envelope;
  if (!answer.is_object()) {
    envelope.returncode = kNoEnvelope;
    return envelope;
  }
  envelope.mapJson(answer);
  // Both tests are needed: {"returncode":5} keeps its 5, while {"result":null} has neither a
  // usable result nor a code and is marked.
  if (base::isAbsentOrNull(envelope.result) && base::isAbsent(base::member(answer, "returncode")))
    envelope.returncode = kNoEnvelope;
  return envelope;
}
