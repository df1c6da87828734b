// The scanner over outside text: the first bytes choose a sequence of reads over the rest.

#include "platform/base/scanner.h"
#include "tests/fuzz/fuzz_target.h"

// Each of the first eight bytes makes one call on a scanner over the bytes after them: the value
// modulo 7 picks the call, the high bit its variant. Byte 0x81 is 129, and 129 % 7 = 3, so it
// scans for ",".
QV_FUZZ_TARGET(scanner) {
  constexpr std::size_t kSteps = 8;
  if (input.size() < kSteps) return;
  base::Scanner scanner(std::string(qvfuzz::text(input.subspan(kSteps))));
  for (std::size_t i = 0; i < kSteps; ++i) {
    const std::uint8_t step = input[i];
    switch (step % 7) {
      case 0:
        (void)scanner.scanInt();
        break;
      case 1:
        (void)scanner.scanLongLong();
        break;
      case 2:
        (void)scanner.scanDouble();
        break;
      case 3:
        (void)scanner.scanString(step & 0x80 ? "," : "-");
        break;
      case 4:
        (void)scanner.scanUpTo(step & 0x80 ? "\n" : "=");
        break;
      case 5:
        scanner.setSkipsWhitespace(step & 0x80);
        break;
      case 6:
        // The extra one makes the end of the text reachable and nothing past it: with three
        // characters left to scan, 13 gives 13 % 4 = 1.
        scanner.setScanLocation(step % (scanner.text().size() + 1));
        break;
    }
    (void)scanner.scanLocation();
    (void)scanner.isAtEnd();
  }
}
