// mainCRTStartup, for a program whose entry is main.
#include "ExeEntry.h"

int main(int argc, char** argv, char** envp);

extern "C" int mainCRTStartup() {
  __security_init_cookie();
  _set_app_type(_crt_console_app);
  // The || chain stops at the first failure, so initializers run only with arguments and
  // environment ready; _exit skips the atexit functions.
  if (_configure_narrow_argv(_crt_argv_unexpanded_arguments) != 0 ||
      _initialize_narrow_environment() != 0 || !__qor_run_initializers())
    _exit(255);
  exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}
