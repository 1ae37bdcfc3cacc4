// Preloaded into the tool by a test: SIGALRM gets a handler installed without
// SA_RESTART, as a host's timer would have it, so that the signal interrupts the system
// call the tool waits in (which then fails with EINTR) instead of ending the tool.
#include <signal.h>

namespace {

void Caught(int) {}

__attribute__((constructor)) void InstallHandler() {
  struct sigaction action {};
  action.sa_handler = Caught;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGALRM, &action, nullptr);
}

}  // namespace
