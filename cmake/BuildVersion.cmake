# Writes OUT, the header with the release's version and the commit the sources
# are at: "-modified" follows the commit when tracked files differ from it,
# "unknown" stands for it outside a clone. The file is left alone when nothing
# changed, so that nothing rebuilds.
#   cmake -DSOURCE=<sources> -DOUT=<header> -DVERSION=<x.y.z> -P BuildVersion.cmake
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit unknown)
else()
  execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-modified")
  endif()
endif()
string(REPLACE "." "," numbers "${VERSION}")
set(text "// Made by cmake/BuildVersion.cmake at each build.
#define ZELVAR_VERSION \"${VERSION}\"
#define ZELVAR_VERSION_NUMBERS ${numbers},0
#define ZELVAR_COMMIT \"${commit}\"
#define ZELVAR_PRODUCT_VERSION \"${VERSION}+${commit}\"
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
