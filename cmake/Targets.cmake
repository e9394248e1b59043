# Facts about the target that the build needs; the code itself learns them
# only through src/host and src/platform.
if(WIN32)
  set(ZELVAR_WINDOWS ON)
else()
  set(ZELVAR_WINDOWS OFF)
endif()
math(EXPR ZELVAR_BITS "${CMAKE_SIZEOF_VOID_P} * 8")

if(ZELVAR_WINDOWS AND ZELVAR_BITS EQUAL 32)
  set(ZELVAR_ADDIN_NAME AddInZelvar)
else()
  set(ZELVAR_ADDIN_NAME AddInZelvar64)
endif()

add_library(zelvar_flags INTERFACE)
target_compile_options(zelvar_flags INTERFACE -Wall -Wextra)
if(ZELVAR_WINDOWS)
  # Only DLLs every Windows has: the GCC run-time and winpthread go in statically.
  target_link_options(zelvar_flags INTERFACE -static -static-libgcc -static-libstdc++)
  target_compile_definitions(zelvar_flags INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                    _WIN32_WINNT=0x0601)
endif()
if(ZELVAR_SANITIZE)
  # No vptr check: the host's objects (memory manager) carry no GCC type information.
  target_compile_options(zelvar_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined
                                                -fno-sanitize=vptr)
  target_link_options(zelvar_flags INTERFACE -fsanitize=address,undefined)
endif()

if(ZELVAR_TSAN)
  target_compile_options(zelvar_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zelvar_flags INTERFACE -fsanitize=thread)
endif()

# Shared libraries for Windows carry no "lib" prefix.
function(zelvar_shared_library_names target name)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  if(ZELVAR_WINDOWS)
    set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
  endif()
endfunction()
