# Helpers that give every library, deliverable and test of the suite the same
# flags, so that formats, identities and warnings are set in one place.

add_library(trevant_warnings INTERFACE)
target_compile_options(trevant_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# Flags for the sanitised copies of libraries used by the hostile-input tests.
set(TREVANT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# trevant_add_library(<name> [SANITIZED] SOURCES ... LINK ...)
# A static library of the suite's own code. With SANITIZED, a second copy
# <name>_asan is built with AddressSanitizer and UBSan (JUCE itself stays
# uninstrumented), linking the _asan copies of the listed suite libraries.
function(trevant_add_library name)
    cmake_parse_arguments(ARG "SANITIZED" "" "SOURCES;LINK;SANITIZED_LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE trevant_warnings)
    if(ARG_SANITIZED AND TREVANT_BUILD_TESTS)
        add_library(${name}_asan STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
        target_include_directories(${name}_asan PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_compile_options(${name}_asan PUBLIC ${TREVANT_SANITIZER_FLAGS})
        target_link_options(${name}_asan PUBLIC ${TREVANT_SANITIZER_FLAGS})
        target_link_libraries(${name}_asan PUBLIC ${ARG_SANITIZED_LINK} PRIVATE trevant_warnings)
    endif()
endfunction()

set_property(GLOBAL PROPERTY TREVANT_PLUGIN_CODES "")

# trevant_reserve_plugin_code(<target> <code>)
# A deliverable's plug-in code: exactly four characters, used by no other
# deliverable (hosts tell plug-ins apart by it).
function(trevant_reserve_plugin_code target code)
    string(LENGTH "${code}" code_length)
    if(NOT code_length EQUAL 4)
        message(FATAL_ERROR "${target}: plug-in code '${code}' must have exactly 4 characters")
    endif()
    get_property(codes GLOBAL PROPERTY TREVANT_PLUGIN_CODES)
    if("${code}" IN_LIST codes)
        message(FATAL_ERROR "${target}: plug-in code '${code}' is already used")
    endif()
    set_property(GLOBAL APPEND PROPERTY TREVANT_PLUGIN_CODES "${code}")
endfunction()

# trevant_add_vst3(<target> PRODUCT_NAME <name> PLUGIN_NAME <name> PLUGIN_CODE <code> EFFECT <lib> SOURCES ...)
# One VST3 deliverable: the effect library, the deliverable's factory
# function, and JUCE's VST3 client wrapper. PRODUCT_NAME names the bundle's
# file; PLUGIN_NAME is the class name that hosts list.
function(trevant_add_vst3 target)
    cmake_parse_arguments(ARG "" "PRODUCT_NAME;PLUGIN_NAME;PLUGIN_CODE;EFFECT" "SOURCES" ${ARGN})

    if(NOT ARG_PLUGIN_NAME)
        message(FATAL_ERROR "${target}: PLUGIN_NAME is required")
    endif()

    trevant_reserve_plugin_code(${target} "${ARG_PLUGIN_CODE}")

    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        PLUGIN_NAME "${ARG_PLUGIN_NAME}"
        VERSION ${PROJECT_VERSION}
        COMPANY_NAME "Trevant"
        PLUGIN_MANUFACTURER_CODE "Trv "
        PLUGIN_CODE "${ARG_PLUGIN_CODE}"
        FORMATS VST3
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        VST3_CATEGORIES Fx Trevant
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_EFFECT} trevant_warnings)
endfunction()

# trevant_add_aax(<target> PRODUCT_NAME <name> PLUGIN_CODE <code> EFFECT <lib> SOURCES ...)
# One AAX deliverable. The AAX SDK is not available on this platform, so the
# deliverable is a library of the effect, the deliverable's factory functions
# (createPluginFilter and createPluginFilterForChannels, see
# aax/AAXWrapperProcessor.h) and the suite's AAX layer, archived together so
# that the layer finds the factory. Tests drive it with a fake host
# controller. PRODUCT_NAME names the library's file.
function(trevant_add_aax target)
    cmake_parse_arguments(ARG "" "PRODUCT_NAME;PLUGIN_CODE;EFFECT" "SOURCES" ${ARGN})

    if(NOT ARG_PRODUCT_NAME)
        message(FATAL_ERROR "${target}: PRODUCT_NAME is required")
    endif()

    trevant_reserve_plugin_code(${target} "${ARG_PLUGIN_CODE}")

    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${ARG_EFFECT} trevant_aax PRIVATE trevant_warnings)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${ARG_PRODUCT_NAME}")
endfunction()

# trevant_add_standalone(<target> OUTPUT_NAME <file name> EFFECT <lib> SOURCES ...)
# One standalone application: the application shell, the effect library and
# the deliverable's factory function.
function(trevant_add_standalone target)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME;EFFECT" "SOURCES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_EFFECT} trevant_standalone trevant_warnings)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${ARG_OUTPUT_NAME}"
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/apps")
endfunction()
