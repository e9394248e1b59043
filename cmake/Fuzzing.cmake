# The libFuzzer build (preset "fuzz", clang-14): every object is instrumented
# for coverage and built with ASan and UBSan; only the targets in fuzz/ link
# the fuzzer's driver. CTest runs each target briefly.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZELVAR_FUZZ needs clang (the preset \"fuzz\" picks clang++-14)")
endif()
target_compile_options(zelvar_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                              -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(zelvar_flags INTERFACE -fsanitize=address,undefined)
enable_testing()
