// Defaults of the test programs built with the sanitizers (options in the environment still apply
// over them): leaks inside the system libraries of tests/lsan.supp are not ours, and undefined
// behaviour stops the test that meets it.

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KELVARO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
