include_guard(GLOBAL)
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
# One name for the folder in what is built of it, wherever a machine keeps it.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${ZELVAR_CACHE}=/zelvar-build>")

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

# Each pinned source must be staged at its pin: a build never takes another
# version of what it ships than the one cmake/staged-sources.pin names.
set(pins "${CMAKE_CURRENT_LIST_DIR}/staged-sources.pin")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${pins}")
file(STRINGS "${pins}" pin_lines REGEX "^[a-z0-9]")
foreach(line ${pin_lines})
  string(REGEX MATCH "^[^ ]+" package "${line}")
  set(staged_pin "")
  if(EXISTS "${ZELVAR_CACHE}/${package}/pin")
    file(STRINGS "${ZELVAR_CACHE}/${package}/pin" staged_pin LIMIT_COUNT 1)
  endif()
  if(NOT staged_pin STREQUAL line)
    zelvar_require_staged("${package}/pin-${line}" "${package} at its pin (${line})")
  endif()
endforeach()
