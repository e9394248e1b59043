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
# The shipped builds are hardened as Debian builds its own packages; the
# sanitizer and fuzzing builds bring their own instrumentation instead.
if(ZELVAR_SANITIZE OR ZELVAR_TSAN OR ZELVAR_FUZZ)
  set(hardening OFF)
else()
  set(hardening ON)
endif()
option(ZELVAR_HARDENING "Stack protector, fortified calls, RELRO and NX, ASLR" ${hardening})
if(ZELVAR_HARDENING)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>)
  if(ZELVAR_WINDOWS)
    # libssp is linked in statically, as the rest of the GCC run-time.
    add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat)
    if(ZELVAR_BITS EQUAL 64)
      add_link_options(LINKER:--high-entropy-va)
    endif()
  else()
    # Fortified calls need the optimiser: not in a Debug build.
    add_compile_options(-fstack-clash-protection -fcf-protection
                        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
  endif()
endif()

# The same sources give the same bytes wherever the clone is and whenever it
# is built: no folder of the builder's in a file name (__FILE__, line tables)
# and no time stamp in a Windows file's header.
# The clone is /AddInZelvar in every file name (the presets build inside it;
# a debugger maps the name back with "set substitute-path"); the staged
# sources' folder is mapped where it is named, in StagedSources.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=/AddInZelvar>")
if(ZELVAR_WINDOWS)
  add_link_options(LINKER:--no-insert-timestamp)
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
