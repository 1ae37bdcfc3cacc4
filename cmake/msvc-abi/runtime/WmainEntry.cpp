// wmainCRTStartup, for a program whose entry is wmain (the arguments as the system
// gives them, in UTF-16).
#include "ExeEntry.h"

int wmain(int argc, wchar_t** argv, wchar_t** envp);

extern "C" int wmainCRTStartup() {
  __security_init_cookie();
  _set_app_type(_crt_console_app);
  if (_configure_wide_argv(_crt_argv_unexpanded_arguments) != 0 ||
      _initialize_wide_environment() != 0 || !__qor_run_initializers())
    _exit(255);
  exit(wmain(*__p___argc(), *__p___wargv(), _get_initial_wide_environment()));
}
