# How the project's shared libraries are compiled and linked, so that loading them binds few symbols.
include_guard(GLOBAL)

# kevo_lean_shared_library(target): the library's inline functions stay inside it, and its calls to
# its own functions are bound when it is linked instead of being looked up at every load (nothing
# replaces a function of ours with another library's); -O1 lets the linker pack the symbol tables.
# Data keeps one address for all (-Bsymbolic-functions binds functions only): a program that copies
# a library's variable into itself shares it with the library.
function(kevo_lean_shared_library target)
    set_target_properties(${target} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    target_link_options(${target} PRIVATE -Wl,-O1 -Wl,-Bsymbolic-functions)
endfunction()
