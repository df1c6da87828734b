#include "app/core/network/TQResponseModel.h"

TQResponseModel TQResponseModel::initWithAnswer(const base::Json& answer) {
  TQResponseModel envelope;
  if (!answer.is_object()) {
    envelope.returncode = kNoEnvelope;
    return envelope;
  }
  const base::Json& returncode = base::member(answer, "returncode");
  envelope.returncode = base::integerValue(returncode);
  const base::Json& message = base::member(answer, "message");
  if (!base::isAbsentOrNull(message)) envelope.message = base::stringValue(message);
  const base::Json& result = base::member(answer, "result");
  if (!base::isAbsentOrNull(result)) envelope.result = result;
  if (base::isAbsentOrNull(envelope.result) && base::isAbsent(returncode))
    envelope.returncode = kNoEnvelope;
  return envelope;
}
