# One target that carries the standard, the warnings and the strictness defines.
add_library(kelvaro_options INTERFACE)
target_compile_features(kelvaro_options INTERFACE cxx_std_20)
target_compile_options(kelvaro_options INTERFACE -Wall -Wextra -Wpedantic)
if(KELVARO_WERROR)
    target_compile_options(kelvaro_options INTERFACE -Werror)
endif()
target_compile_definitions(kelvaro_options INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_KEYWORDS
    _FILE_OFFSET_BITS=64)
if(KELVARO_SANITIZE)
    # Unoptimised, with line tables: no access is optimised away from the checks, the instrumented
    # build takes about 70 % of the time it takes at -O1, and each report's stack still names
    # files and lines.
    foreach(lang C CXX)
        set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O0 -g1 -DNDEBUG")
    endforeach()
    target_compile_options(kelvaro_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(kelvaro_options INTERFACE -fsanitize=address,undefined)
endif()
