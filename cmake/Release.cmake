# What the release takes from the shipped binaries' builds: one version and
# the commit in every binary, and a link map of each.
set(ZELVAR_SHIPPED addin zelvar_console)
foreach(target zelvar3 zelvar3_replay)
  if(TARGET ${target})
    list(APPEND ZELVAR_SHIPPED ${target})
  endif()
endforeach()
set(ZELVAR_COMPANY "The AddInZelvar authors")
set(ZELVAR_COPYRIGHT "Copyright 2026 The AddInZelvar authors. Apache License 2.0")

# zelvar_build_version.h: the version and the commit, looked at each build.
set(generated "${CMAKE_BINARY_DIR}/generated")
set(ZELVAR_VERSION_HEADER "${generated}/zelvar_build_version.h")
add_custom_target(zelvar_build_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${ZELVAR_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/BuildVersion.cmake
  BYPRODUCTS ${ZELVAR_VERSION_HEADER}
  COMMENT "Version ${PROJECT_VERSION} and the commit"
  VERBATIM)
add_dependencies(zelvar_addin zelvar_build_version)
add_dependencies(zelvar_console zelvar_build_version)
target_include_directories(zelvar_addin PRIVATE "${generated}")
target_include_directories(zelvar_console PRIVATE "${generated}")

# The Windows files' version resource.
if(ZELVAR_WINDOWS)
  enable_language(RC)
  set(rows
    "addin|${ZELVAR_ADDIN_NAME}.dll|VFT_DLL|AddInZelvar: the host's driver of ZelvarK20 cash registers (${ZELVAR_BITS}-bit)"
    "zelvar_console|zelvar_console.exe|VFT_APP|zelvar_console: the host in a terminal for AddInZelvar (${ZELVAR_BITS}-bit)"
    "zelvar3|zelvar3.dll|VFT_DLL|Emulator of a ZelvarK20 register behind the device library's interface, not the maker's library (${ZELVAR_BITS}-bit)"
    "zelvar3_replay|zelvar3_replay.dll|VFT_DLL|The device library's interface answering from a log, for zelvar_console replay (${ZELVAR_BITS}-bit)")
  foreach(row ${rows})
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 target)
    list(GET row 1 ORIGINAL)
    list(GET row 2 FILETYPE)
    list(GET row 3 DESCRIPTION)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_filename_component(INTERNAL "${ORIGINAL}" NAME_WE)
    set(rc "${generated}/version-${target}.rc")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/version.rc.in" "${rc}" @ONLY)
    set_source_files_properties("${rc}" TARGET_DIRECTORY ${target}
                                PROPERTIES OBJECT_DEPENDS "${ZELVAR_VERSION_HEADER}")
    target_sources(${target} PRIVATE "${rc}")
    target_include_directories(${target} PRIVATE "${generated}")
    add_dependencies(${target} zelvar_build_version)
  endforeach()
endif()

# Line tables (functions, files and lines of a stack) in everything the
# shipped binaries are built of, also in a release build: the archive's
# copies are stripped, and scripts/package keeps what it strips in the
# symbols archive. Full debug information would triple its size and the
# tests' link times for the locals alone.
foreach(target ${ZELVAR_SHIPPED} ${ZELVAR_LAYER_TARGETS} host_kit zelvar_zint zelvar_tinyxml2)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-g1>)
  endif()
endforeach()

# A link map of each, from which scripts/notices learns every library and
# start-up file linked in.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/link-maps")
foreach(target ${ZELVAR_SHIPPED})
  target_link_options(${target} PRIVATE "LINKER:-Map=${CMAKE_BINARY_DIR}/link-maps/${target}.map")
endforeach()

# Control-flow enforcement (IBT and shadow stacks) marked on the Linux
# libraries loaded into the host's process: every input of theirs is built
# with -fcf-protection but Debian 12's crti.o and crtn.o, whose _init and
# _fini the loader then never calls (src/platform/elf_entry.c). The console
# links Debian's libedit, libtinfo and libbsd, built without it, and stays
# unmarked.
if(ZELVAR_HARDENING AND NOT ZELVAR_WINDOWS)
  add_library(zelvar_elf_entry OBJECT "${CMAKE_SOURCE_DIR}/src/platform/elf_entry.c")
  set_target_properties(zelvar_elf_entry PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(target ${ZELVAR_SHIPPED})
    if(NOT target STREQUAL zelvar_console)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:zelvar_elf_entry>)
      target_link_options(${target} PRIVATE LINKER:-init=zelvar_elf_init LINKER:-fini=zelvar_elf_fini
                                            LINKER:-z,ibt LINKER:-z,shstk)
    endif()
  endforeach()
endif()
