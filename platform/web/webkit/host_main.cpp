// The web host: WebKit out of the application's process. The application starts it with its end
// of a socket pair as descriptor 3 and its own process id; it serves until the application closes
// the socket, and is stopped when the application dies.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/run_loop.h"
#include "platform/web/webkit/engine.h"
#include "platform/web/webkit/host_session.h"

int main(int argc, char** argv) {
  constexpr int kSocket = 3;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The application may have gone before the line above.
  if (argc > 1 && std::to_string(getppid()) != argv[1]) return 0;
  base::RunLoop::main();
  web::host::Session session{base::files::FileDescriptor(kSocket)};
  // WebKit starts with the host, not with its first page: the application starts the host beside
  // its own start, so that the page it opens after its first frame finds the engine ready.
  if (web::engine::start()) web::engine::sharedProcessView();
  base::RunLoop::main().run();
  // WebKit's own processes end when their connections to this one close; nothing else is left
  // to tidy.
  std::_Exit(0);
}
