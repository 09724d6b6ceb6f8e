# Exporting a sibling's entries and launched procedures with their signatures as symbol versions.
# The launched procedures come from platform/sibling_procedures.def, so a row added there reaches
# its sibling's library at the next configure.
include_guard(GLOBAL)

set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND
             PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sibling_procedures.def)

# kevo_sibling_rows(module rows_var exports_var): the .def rows of a module, as written, and its
# exports as "key|signature" items.
function(kevo_sibling_rows module rows_var exports_var)
    # Exports besides the .def rows: module, exported key, signature.
    set(extra_exports "SOPOR|SOPOR:GENAYUDA|F6STRING6STRING4QPRC")
    set(row_pattern
        "^(KEVO_PROCEDURE|KEVO_TEXT_PROCEDURE)\\([ ]*([A-Za-z0-9_]+)[ ]*,[ ]*([A-Za-z0-9_]+)[ ]*,[ ]*\"([^\"]+)\"[ ]*\\)")
    file(STRINGS ${PROJECT_SOURCE_DIR}/platform/sibling_procedures.def lines REGEX "^KEVO_")
    set(rows "")
    set(exports "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "${row_pattern}")
            message(FATAL_ERROR "cannot read the procedure row '${line}'")
            continue()
        endif()
        if(CMAKE_MATCH_2 STREQUAL module)
            string(APPEND rows "${line}\n")
            if(CMAKE_MATCH_1 STREQUAL "KEVO_PROCEDURE")
                list(APPEND exports "${CMAKE_MATCH_4}|F")
            else()
                list(APPEND exports "${CMAKE_MATCH_4}|F6STRING")
            endif()
        endif()
    endforeach()
    foreach(extra IN LISTS extra_exports)
        string(REPLACE "|" ";" fields "${extra}")
        list(GET fields 0 extra_module)
        if(extra_module STREQUAL module)
            list(GET fields 1 key)
            list(GET fields 2 signature)
            list(APPEND exports "${key}|${signature}")
        endif()
    endforeach()
    set(${rows_var} "${rows}" PARENT_SCOPE)
    set(${exports_var} "${exports}" PARENT_SCOPE)
endfunction()

# kevo_sibling_exports(target module [HIDE_REST]): links target with a version script that exports
# MODULE:INIT, MODULE:KILL and the module's procedures under their signatures; HIDE_REST makes
# every other symbol local. Writes the module's .def rows to <binary dir>/<target>/
# standin_procedures.def, reachable as "standin_procedures.def" from target's sources.
function(kevo_sibling_exports target module)
    cmake_parse_arguments(ARG "HIDE_REST" "" "" ${ARGN})
    kevo_sibling_rows(${module} rows exports)
    set(nodes "F10ERRORCLASS8INICLASS;F")
    set(symbols_F10ERRORCLASS8INICLASS "\"${module}:INIT\";")
    set(symbols_F "\"${module}:KILL\";")
    foreach(export IN LISTS exports)
        string(REPLACE "|" ";" fields "${export}")
        list(GET fields 0 key)
        list(GET fields 1 signature)
        if(NOT signature IN_LIST nodes)
            list(APPEND nodes ${signature})
        endif()
        string(APPEND symbols_${signature} " \"${key}\";")
    endforeach()
    set(script "")
    foreach(node IN LISTS nodes)
        set(local "")
        if(ARG_HIDE_REST AND node STREQUAL "F")
            set(local " local: *;")
        endif()
        string(APPEND script "${node} { global: ${symbols_${node}}${local} };\n")
    endforeach()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
    file(CONFIGURE OUTPUT ${dir}/exports.map CONTENT "${script}" @ONLY)
    file(CONFIGURE OUTPUT ${dir}/standin_procedures.def CONTENT "${rows}" @ONLY)
    target_include_directories(${target} PRIVATE ${dir})
    target_link_options(${target} PRIVATE "-Wl,--version-script=${dir}/exports.map")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${dir}/exports.map)
endfunction()

# kevo_quoted_entry_sources(target source...): the sources of target that define functions under
# quoted symbol names ("KEVO:INIT"). GCC cannot name the cold part it splits off such a function, so
# they are compiled without hot/cold splitting; other compilers do not split them.
function(kevo_quoted_entry_sources target)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
                                PROPERTIES COMPILE_OPTIONS
                                $<$<CXX_COMPILER_ID:GNU>:-fno-reorder-blocks-and-partition>)
endfunction()
