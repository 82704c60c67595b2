# Sourced by the sanitizer and fuzz scripts: how AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer report. Every finding ends the process with an error; the only
# reports let through are those inside system libraries listed in scripts/asan.supp and
# scripts/lsan.supp.
here="${here:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0:suppressions=$here/scripts/asan.supp"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
