# Header-only libraries and tinyxml2. Linux takes the headers from the system;
# the MinGW builds take them from a staged folder holding only them, so the
# system's own include folder never reaches a MinGW include path. tinyxml2 is
# built from Debian's source into every target. scripts/setup stages both in
# one folder of the machine that every clone finds (ZELVAR_CACHE).
include(StagedSources)

add_library(zelvar_json INTERFACE)
add_library(zelvar_ini INTERFACE)

if(ZELVAR_WINDOWS)
  set(stage "${ZELVAR_CACHE}/mingw-include")
  zelvar_require_staged("mingw-include/.done" "the headers for the MinGW builds")
  zelvar_require_staged("tinyxml2/tinyxml2.cpp" "tinyxml2's source")
  target_include_directories(zelvar_json SYSTEM INTERFACE "${stage}")
  target_include_directories(zelvar_ini SYSTEM INTERFACE "${stage}")
  add_library(zelvar_tinyxml2 STATIC "${ZELVAR_CACHE}/tinyxml2/tinyxml2.cpp")
  target_include_directories(zelvar_tinyxml2 SYSTEM PUBLIC "${stage}")
  target_compile_options(zelvar_tinyxml2 PRIVATE -w)
else()
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(zelvar_json INTERFACE nlohmann_json::nlohmann_json)
  zelvar_require_staged("tinyxml2/tinyxml2.cpp" "tinyxml2's source")
  # Built in, as on Windows: the add-in then needs no libtinyxml2 of the
  # system. Its header marks every class visible, so the linker keeps this
  # archive's symbols (and only this archive's: the sanitizers' own must stay
  # visible) out of the add-in's exports, and a host's own copy is never
  # bound by ours. The fuzzers also see into the parser through our flags.
  add_library(zelvar_tinyxml2 STATIC "${ZELVAR_CACHE}/tinyxml2/tinyxml2.cpp")
  target_include_directories(zelvar_tinyxml2 SYSTEM PUBLIC "${ZELVAR_CACHE}/tinyxml2")
  target_link_options(zelvar_tinyxml2 INTERFACE "LINKER:--exclude-libs,$<TARGET_FILE_NAME:zelvar_tinyxml2>")
  target_link_libraries(zelvar_tinyxml2 PRIVATE zelvar_flags)
  target_compile_options(zelvar_tinyxml2 PRIVATE -w)
endif()
target_compile_definitions(zelvar_ini INTERFACE SI_IMPLEMENTATION)

# expat, the streaming reader of text documents, built from Debian's source
# (staged by scripts/setup) into every target with our settings
# (cmake/expat/expat_config.h); on Linux its symbols stay out of the add-in's
# exports, as tinyxml2's do.
zelvar_require_staged("expat/xmlparse.c" "expat's source")
enable_language(C)
add_library(zelvar_expat STATIC
  "${ZELVAR_CACHE}/expat/xmlparse.c" "${ZELVAR_CACHE}/expat/xmlrole.c" "${ZELVAR_CACHE}/expat/xmltok.c")
target_include_directories(zelvar_expat SYSTEM PUBLIC "${ZELVAR_CACHE}/expat")
target_include_directories(zelvar_expat PRIVATE "${CMAKE_CURRENT_LIST_DIR}/expat")
target_compile_definitions(zelvar_expat PUBLIC XML_STATIC)
target_compile_options(zelvar_expat PRIVATE -w)
set_target_properties(zelvar_expat PROPERTIES C_STANDARD 99 C_VISIBILITY_PRESET hidden)
target_link_libraries(zelvar_expat PRIVATE zelvar_flags)
if(NOT ZELVAR_WINDOWS)
  target_link_options(zelvar_expat INTERFACE "LINKER:--exclude-libs,$<TARGET_FILE_NAME:zelvar_expat>")
endif()

# zlib, for the rolled log files in gzip form, built from Debian's source
# (staged by scripts/setup) into every target as expat is.
zelvar_require_staged("zlib/deflate.c" "zlib's source")
add_library(zelvar_zlib STATIC)
foreach(file adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
  target_sources(zelvar_zlib PRIVATE "${ZELVAR_CACHE}/zlib/${file}.c")
endforeach()
target_include_directories(zelvar_zlib SYSTEM PUBLIC "${ZELVAR_CACHE}/zlib")
target_compile_options(zelvar_zlib PRIVATE -w)
set_target_properties(zelvar_zlib PROPERTIES C_STANDARD 99 C_VISIBILITY_PRESET hidden POSITION_INDEPENDENT_CODE ON)
target_link_libraries(zelvar_zlib PRIVATE zelvar_flags)
if(NOT ZELVAR_WINDOWS)
  target_link_options(zelvar_zlib INTERFACE "LINKER:--exclude-libs,$<TARGET_FILE_NAME:zelvar_zlib>")
endif()
