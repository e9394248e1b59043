# Writes OUT, the header with the build's identity, from the clone alone (a
# clone may carry no tags):
#   the release commit is the last one that set the project's version line;
#   N counts the commits after it, so every build of a later commit has its
#   own FILEVERSION X.Y.Z.N and the name X.Y.Z-dev.N; a tree whose tracked
#   files differ from the commit is a snapshot: X.Y.Z-dev.N.snapshot and the
#   commit with "-modified". Outside a clone the commit is "unknown".
# The file is left alone when nothing changed, so that nothing rebuilds.
#   cmake -DSOURCE=<sources> -DOUT=<header> -DVERSION=<x.y.z> -P BuildVersion.cmake
function(git out)
  execute_process(COMMAND git -C "${SOURCE}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

git(commit rev-parse --short=12 HEAD)
set(count 0)
set(dirty 0)
if(commit STREQUAL "")
  set(commit unknown)
else()
  git(release log -1 --format=%H "-G^project\\(AddInZelvar VERSION" -- CMakeLists.txt)
  if(NOT release STREQUAL "")
    git(count rev-list --count "${release}..HEAD")
  endif()
  if(NOT count MATCHES "^[0-9]+$")
    set(count 0)
  endif()
  git(changes status --porcelain --untracked-files=no)
  if(NOT changes STREQUAL "")
    set(dirty 1)
    string(APPEND commit "-modified")
  endif()
endif()

set(name "${VERSION}")
if(dirty)
  string(APPEND name "-dev.${count}.snapshot")
elseif(count GREATER 0)
  string(APPEND name "-dev.${count}")
endif()
# The release alone is no pre-release to Windows.
if(name STREQUAL VERSION)
  set(flags 0)
  set(product "${VERSION}+${commit}")
else()
  set(flags VS_FF_PRERELEASE)
  set(product "${name}+${commit}")
endif()
string(REPLACE "." "," numbers "${VERSION}")
set(text "// Made by cmake/BuildVersion.cmake at each build.
#define ZELVAR_VERSION \"${name}\"
#define ZELVAR_BASE_VERSION \"${VERSION}\"
#define ZELVAR_COMMITS_SINCE_RELEASE ${count}
#define ZELVAR_VERSION_NUMBERS ${numbers},${count}
#define ZELVAR_FILE_VERSION \"${VERSION}.${count}\"
#define ZELVAR_FILE_FLAGS ${flags}
#define ZELVAR_COMMIT \"${commit}\"
#define ZELVAR_PRODUCT_VERSION \"${product}\"
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
