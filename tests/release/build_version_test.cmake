# Makes a repository with a version history and checks the header that
# BuildVersion.cmake writes at each point of it.
#   cmake -DGIT=<git> -DSCRIPT=<BuildVersion.cmake> -DWORK=<scratch folder> -P build_version_test.cmake
file(REMOVE_RECURSE "${WORK}" "${WORK}.h")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

function(run)
  execute_process(COMMAND ${GIT} -c user.name=t -c user.email=t@example.invalid ${ARGN}
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "git ${ARGN} failed")
  endif()
endfunction()

function(commit message)
  run(add -A)
  run(commit -q -m "${message}")
endfunction()

function(set_version version)
  file(WRITE "${WORK}/CMakeLists.txt" "project(AddInZelvar VERSION ${version} LANGUAGES CXX)\n")
  file(APPEND "${WORK}/CHANGELOG.md" "## [${version}] - 2027-01-04\n")
endfunction()

# expect <what> <version> <define>=<value>...: the header as written for <version>.
function(expect what version)
  # git looks no higher than the scratch folder: it lies inside the build's own clone.
  get_filename_component(above "${WORK}" DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${above}
                          ${CMAKE_COMMAND} -DSOURCE=${WORK} -DOUT=${WORK}.h -DVERSION=${version} -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  file(READ "${WORK}.h" header)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    string(REGEX MATCH "#define ${name} ([^\n]*)" line "${header}")
    set(got "${CMAKE_MATCH_1}")
    if(NOT got MATCHES "^${value}$")
      message(SEND_ERROR "${what}: ${name} is '${got}', not '${value}'")
      math(EXPR failures "${failures} + 1")
      set(failures ${failures} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

run(init -q)
set_version(1.1.0)
commit("the release 1.1.0")
file(WRITE "${WORK}/a.cpp" "1\n")
commit("work after 1.1.0")
expect("one commit after 1.1.0" 1.1.0 "ZELVAR_VERSION=\"1\\.1\\.0-dev\\.1\"" "ZELVAR_VERSION_NUMBERS=1,1,0,1"
       "ZELVAR_FILE_VERSION=\"1\\.1\\.0\\.1\"" "ZELVAR_FILE_FLAGS=VS_FF_PRERELEASE"
       "ZELVAR_COMMIT=\"[0-9a-f]+\"" "ZELVAR_PRODUCT_VERSION=\"1\\.1\\.0-dev\\.1\\+[0-9a-f]+\"")

# The release commit sets the version and its changelog entry together.
set_version(1.2.0)
commit("the release 1.2.0")
expect("the release commit" 1.2.0 "ZELVAR_VERSION=\"1\\.2\\.0\"" "ZELVAR_VERSION_NUMBERS=1,2,0,0"
       "ZELVAR_FILE_VERSION=\"1\\.2\\.0\\.0\"" "ZELVAR_FILE_FLAGS=0" "ZELVAR_COMMITS_SINCE_RELEASE=0"
       "ZELVAR_PRODUCT_VERSION=\"1\\.2\\.0\\+[0-9a-f]+\"")

# Commits touching other lines of CMakeLists.txt and the changelog count on.
file(APPEND "${WORK}/CMakeLists.txt" "add_subdirectory(src)\n")
commit("a build change")
file(APPEND "${WORK}/CHANGELOG.md" "- an entry\n")
commit("a changelog entry")
file(WRITE "${WORK}/a.cpp" "2\n")
commit("more work")
expect("three commits after 1.2.0" 1.2.0 "ZELVAR_VERSION=\"1\\.2\\.0-dev\\.3\"" "ZELVAR_VERSION_NUMBERS=1,2,0,3"
       "ZELVAR_FILE_VERSION=\"1\\.2\\.0\\.3\"" "ZELVAR_FILE_FLAGS=VS_FF_PRERELEASE")

# A tracked file changed and not committed: a snapshot, named so.
file(WRITE "${WORK}/a.cpp" "3\n")
expect("a modified tree" 1.2.0 "ZELVAR_VERSION=\"1\\.2\\.0-dev\\.3\\.snapshot\"" "ZELVAR_FILE_FLAGS=VS_FF_PRERELEASE"
       "ZELVAR_COMMIT=\"[0-9a-f]+-modified\"" "ZELVAR_PRODUCT_VERSION=\"1\\.2\\.0-dev\\.3\\.snapshot\\+[0-9a-f]+-modified\"")
run(checkout -q -- a.cpp)
# An untracked file is no change of the commit's.
file(WRITE "${WORK}/notes.txt" "x\n")
expect("an untracked file" 1.2.0 "ZELVAR_VERSION=\"1\\.2\\.0-dev\\.3\"")

# Outside a clone: the version alone, the commit unknown.
file(REMOVE_RECURSE "${WORK}/.git")
expect("outside a clone" 1.2.0 "ZELVAR_VERSION=\"1\\.2\\.0\"" "ZELVAR_COMMIT=\"unknown\"")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
message(STATUS "build_version: every case as expected")
