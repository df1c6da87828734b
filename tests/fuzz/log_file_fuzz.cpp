// The log agent's pending files: a header and length-framed records, possibly cut or damaged.

#include "app/stats/log/KZLogFile.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(log_file) {
  KZLogFile file;
  file.readFromContents(input);
  (void)file.isValid(input);
  if (input.size() >= 4) (void)KZLogFile::dataToInt(input.first(4));
}
