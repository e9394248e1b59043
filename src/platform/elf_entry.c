/* The entries a Linux loader calls through a pointer (DT_INIT, DT_FINI) in
 * the shipped libraries: Debian 12's crti.o gives _init and _fini without
 * the mark of an indirect-branch target, so a file linked with them could
 * not honestly be marked for control-flow enforcement. These two, built
 * with -fcf-protection, take their place. Nothing is lost: constructors and
 * destructors run through .init_array and .fini_array, and _init and _fini
 * themselves do nothing but start a profiler. */
__attribute__((visibility("hidden"))) void zelvar_elf_init(void) {}
__attribute__((visibility("hidden"))) void zelvar_elf_fini(void) {}
