// The assembler name of a function exported under a name that is not a C++ identifier, such as
// "KEVO:INIT". GCC hands the label to the assembler as written, so the name must be quoted there;
// clang names the symbol with the label's text itself, so quotes would become part of the name.
#pragma once

#if defined(__clang__)
#define KEVO_EXPORTED_NAME(NAME) __asm__(NAME)
#else
#define KEVO_EXPORTED_NAME(NAME) __asm__("\"" NAME "\"")
#endif
