# The sources and headers that scripts/setup stages from Debian's packages
# (tinyxml2, zint, the MinGW builds' headers) live in one folder of the
# machine, found by every clone: /var/cache/zelvar-build, or the folder that
# ZELVAR_CACHE names in the environment or on the command line (-D).
if(NOT DEFINED ZELVAR_CACHE)
  if(DEFINED ENV{ZELVAR_CACHE} AND NOT "$ENV{ZELVAR_CACHE}" STREQUAL "")
    set(default "$ENV{ZELVAR_CACHE}")
  else()
    set(default "/var/cache/zelvar-build")
  endif()
  set(ZELVAR_CACHE "${default}" CACHE PATH "The staged sources of scripts/setup")
endif()

# Stops the configuration with what to run when <file> (a path inside the
# cache) was not staged.
function(zelvar_require_staged file what)
  if(EXISTS "${ZELVAR_CACHE}/${file}")
    return()
  endif()
  get_filename_component(preset "${CMAKE_BINARY_DIR}" NAME)
  set(setup "${CMAKE_SOURCE_DIR}/scripts/setup")
  if(NOT ZELVAR_CACHE STREQUAL "/var/cache/zelvar-build")
    set(setup "env ZELVAR_CACHE=${ZELVAR_CACHE} ${setup}")
  endif()
  message(FATAL_ERROR
    "Not staged: ${what} (${ZELVAR_CACHE}/${file} is missing). "
    "To stage it for every clone of this machine, run as root\n"
    "  sudo ${setup}\n"
    "then again\n"
    "  cmake --preset ${preset}\n"
    "Without root, where the machine has Debian's source lists (apt-get source), "
    "stage it in a folder of your own and name that folder:\n"
    "  ZELVAR_CACHE=$HOME/.cache/zelvar-build ${CMAKE_SOURCE_DIR}/scripts/setup\n"
    "  cmake --preset ${preset} -DZELVAR_CACHE=$HOME/.cache/zelvar-build\n")
endfunction()
