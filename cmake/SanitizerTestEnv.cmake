# Read by CTest before any test program is listed or run, in a build with
# KOVA_SANITIZE=ON: every report of AddressSanitizer, UndefinedBehaviorSanitizer
# or LeakSanitizer ends the program with a failing exit code, so the test fails.
# Options already in the environment come last and win.
set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:exitcode=1:$ENV{ASAN_OPTIONS}")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1:exitcode=1:$ENV{UBSAN_OPTIONS}")
set(ENV{LSAN_OPTIONS} "exitcode=1:$ENV{LSAN_OPTIONS}")
