# zint, the barcode library, built from Debian's source package (staged in
# ZELVAR_CACHE/zint by scripts/setup) and linked into the console of every target,
# so that no console needs a shared libzint. PNG output is left out: the
# console draws zint's vector output as SVG itself.
include(StagedSources)
set(zint_dir "${ZELVAR_CACHE}/zint")
zelvar_require_staged("zint/library.c" "zint's source")
enable_language(C)
set(zint_sources
  common.c library.c large.c reedsol.c gs1.c eci.c general_field.c
  bc412.c code.c code128.c 2of5.c upcean.c telepen.c medical.c plessey.c rss.c
  postal.c auspost.c imail.c mailmark.c
  code16k.c codablock.c dmatrix.c pdf417.c qr.c maxicode.c composite.c aztec.c code49.c code1.c gridmtx.c
  hanxin.c dotcode.c ultra.c
  vector.c ps.c svg.c emf.c bmp.c pcx.c gif.c png.c tif.c raster.c output.c)
list(TRANSFORM zint_sources PREPEND "${zint_dir}/")
add_library(zelvar_zint STATIC ${zint_sources})
target_include_directories(zelvar_zint SYSTEM PUBLIC "${zint_dir}")
target_compile_definitions(zelvar_zint PRIVATE NO_PNG)
target_compile_options(zelvar_zint PRIVATE -w)
set_target_properties(zelvar_zint PROPERTIES C_STANDARD 99)
if(NOT ZELVAR_WINDOWS)
  target_link_libraries(zelvar_zint PUBLIC m)
endif()
