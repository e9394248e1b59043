/* expat's build settings for the add-in: the parser alone, little-endian
   targets, the standard's DTD handling (with its entity amplification
   limits) and entropy for the hash salt from getrandom, or rand_s on
   Windows (xmlparse.c picks it there). */
#ifndef EXPAT_CONFIG_H
#define EXPAT_CONFIG_H 1
#define BYTEORDER 1234
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define XML_CONTEXT_BYTES 1024
#define XML_DTD 1
#define XML_NS 1
#if !defined(_WIN32)
#define HAVE_GETRANDOM 1
#endif
#endif
