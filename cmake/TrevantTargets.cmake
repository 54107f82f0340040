# Helpers that give every library, deliverable and test of the suite the same
# flags, so that formats, identities and warnings are set in one place.

add_library(trevant_warnings INTERFACE)
target_compile_options(trevant_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# Sanitised twins. Every library made by trevant_add_library and every
# headless suite made by trevant_add_test has a twin built with
# AddressSanitizer and UBSan: <library>_asan, and <suite>_asan whose cases
# CTest lists as "asan.<Suite>.<Case>". A twin links the twins of the suite's
# libraries it names in LINK and the plain form of everything else, so JUCE
# (trevant_juce) and the system's libraries stay uninstrumented. Nothing has
# to be declared for it: library twins are built only when a sanitised suite
# links them. Code that must not run under a sanitizer (an allocation
# counter replacing malloc) tests TREVANT_SANITIZED. The test main gives the
# sanitizers their options.
set(TREVANT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)

# Suites whose threads share state also run under ThreadSanitizer
# (trevant_add_tsan_test): every library has a twin <library>_tsan for them,
# built only when such a suite links it, JUCE again uninstrumented.
set(TREVANT_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer -g -O1)

# With TREVANT_BUILD_FUZZERS (clang only) every library also has a twin
# <library>_fuzz, instrumented for libFuzzer's coverage as well, which the
# targets in fuzz/ link.
set(TREVANT_FUZZER_FLAGS -fsanitize=fuzzer-no-link ${TREVANT_SANITIZER_FLAGS} -gline-tables-only)

# The twins (<target><suffix>) of the listed targets where the suite has
# one, else the targets.
function(trevant_twin_links out suffix)
    set(links "")
    foreach(item IN LISTS ARGN)
        if(TARGET ${item}${suffix})
            list(APPEND links ${item}${suffix})
        else()
            list(APPEND links ${item})
        endif()
    endforeach()
    set(${out} ${links} PARENT_SCOPE)
endfunction()

function(trevant_sanitized_links out)
    trevant_twin_links(links _asan ${ARGN})
    set(${out} ${links} PARENT_SCOPE)
endfunction()

function(trevant_reject_old_sanitizer_keywords name)
    if("SANITIZED" IN_LIST ARGN OR "SANITIZED_LINK" IN_LIST ARGN)
        message(FATAL_ERROR "${name}: drop SANITIZED and SANITIZED_LINK: every library and headless suite has its sanitised twin, which links the twins of LINK")
    endif()
endfunction()

# One instrumented twin of a library, built only when something links it.
function(trevant_add_library_twin name suffix sources includes links flags)
    trevant_twin_links(twin_links ${suffix} ${links})
    add_library(${name}${suffix} STATIC EXCLUDE_FROM_ALL ${sources})
    target_include_directories(${name}${suffix} PUBLIC ${includes})
    target_compile_options(${name}${suffix} PUBLIC ${flags})
    target_compile_definitions(${name}${suffix} PUBLIC TREVANT_SANITIZED=1)
    target_link_options(${name}${suffix} PUBLIC ${flags})
    target_link_libraries(${name}${suffix} PUBLIC ${twin_links} PRIVATE trevant_warnings)
endfunction()

# trevant_add_library(<name> SOURCES ... [INCLUDE <dirs>] LINK ...)
# A static library of the suite's own code. INCLUDE names its public include
# directories (by default the folder of the calling CMakeLists.txt). With the
# tests, its sanitised twins <name>_asan and <name>_tsan are declared too;
# with the fuzzers, <name>_fuzz.
function(trevant_add_library name)
    trevant_reject_old_sanitizer_keywords(${name} ${ARGN})
    cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDE;LINK" ${ARGN})

    if(NOT ARG_INCLUDE)
        set(ARG_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()

    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE trevant_warnings)

    if(TREVANT_BUILD_TESTS)
        trevant_add_library_twin(${name} _asan "${ARG_SOURCES}" "${ARG_INCLUDE}" "${ARG_LINK}" "${TREVANT_SANITIZER_FLAGS}")
        trevant_add_library_twin(${name} _tsan "${ARG_SOURCES}" "${ARG_INCLUDE}" "${ARG_LINK}" "${TREVANT_TSAN_FLAGS}")
    endif()

    if(TREVANT_BUILD_FUZZERS)
        trevant_add_library_twin(${name} _fuzz "${ARG_SOURCES}" "${ARG_INCLUDE}" "${ARG_LINK}" "${TREVANT_FUZZER_FLAGS}")
    endif()
endfunction()

# JUCE 7.0.5's VST3 wrapper copies a channel mapping by value for every input
# bus in every process() call (ClientBufferMapperData::setUpInputChannels in
# juce_VST3Common.h), which allocates on the audio thread. The deliverables
# compile the wrapper against a copy of that header in the build tree with the
# one line corrected; the build fails if the line is not found (a JUCE that
# differs) or if the wrapper would still reach the system's copy.
set(TREVANT_VST3_PATCH_DIR "${CMAKE_BINARY_DIR}/juce-patched")

function(trevant_patch_vst3_common)
    set(original "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(patched "${TREVANT_VST3_PATCH_DIR}/juce_audio_processors/format_types/juce_VST3Common.h")
    set(faulty "const auto mapping = map[busIndex];")
    set(corrected "const auto& mapping = map[busIndex];")

    file(READ "${original}" text)
    string(REPLACE "${faulty}" "" without "${text}")
    string(LENGTH "${text}" length)
    string(LENGTH "${without}" lengthWithout)
    string(LENGTH "${faulty}" lineLength)
    math(EXPR occurrences "(${length} - ${lengthWithout}) / ${lineLength}")

    if(NOT occurrences EQUAL 1)
        message(FATAL_ERROR "The VST3 wrapper patch expects '${faulty}' once in ${original}; it is there ${occurrences} times")
    endif()

    string(REPLACE "${faulty}" "${corrected}" text "${text}")
    string(REPLACE "#pragma once" "#pragma once\n#define TREVANT_VST3COMMON_PATCHED 1" text "${text}")

    # Written only when it changes, so that the wrappers are not rebuilt for nothing.
    set(current "")

    if(EXISTS "${patched}")
        file(READ "${patched}" current)
    endif()

    if(NOT current STREQUAL text)
        file(WRITE "${patched}" "${text}")
    endif()

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()

trevant_patch_vst3_common()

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

# trevant_add_juce_plugin(<target> <format> PRODUCT_NAME <name> PLUGIN_NAME <name>
#                         PLUGIN_CODE <code> EFFECT <lib> SOURCES ...)
# One plug-in of a JUCE client format: the effect library, the deliverable's
# factory function and JUCE's wrapper. PRODUCT_NAME names the module's file;
# PLUGIN_NAME is the name that hosts list. What the module takes from static
# archives (FFTW above all, whose planner and plans must be this module's
# own) stays inside it; the entry points are compiled into the module itself
# and stay exported.
function(trevant_add_juce_plugin target format)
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
        FORMATS ${format}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        VST3_CATEGORIES Fx Trevant
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_EFFECT} trevant_warnings)
    target_link_options(${target}_${format} PRIVATE "LINKER:--exclude-libs,ALL")
endfunction()

# trevant_add_vst3(<target> PRODUCT_NAME <name> PLUGIN_NAME <name> PLUGIN_CODE <code> EFFECT <lib> SOURCES ...)
# One VST3 deliverable (trevant_add_juce_plugin), its wrapper compiled
# against the corrected juce_VST3Common.h (above).
function(trevant_add_vst3 target)
    trevant_add_juce_plugin(${target} VST3 ${ARGN})
    target_include_directories(${target}_VST3 BEFORE PRIVATE "${TREVANT_VST3_PATCH_DIR}")
    target_sources(${target}_VST3 PRIVATE "${CMAKE_SOURCE_DIR}/cmake/vst3/CheckPatchedVST3Common.cpp")
endfunction()

# trevant_add_vst2(<target> PRODUCT_NAME <name> PLUGIN_NAME <name>
#                  PLUGIN_CODE <code> EFFECT <lib> SOURCES ...)
# One Linux VST 2.4 plug-in (trevant_add_juce_plugin, FORMATS VST). JUCE's
# wrapper compiles against two forwarding headers of our own (cmake/vst2)
# that include the clean-room FST header of Debian's fst-dev; no Steinberg
# SDK is involved. The FST header's own notes and JUCE's use of its
# deprecated speaker names are not ours to warn about. The module's file is
# the product's name itself ("Trevant HalvorFilter.so"), without the "lib"
# that CMake gives a module by default: some hosts list a module by its file.
juce_set_vst2_sdk_path("${CMAKE_SOURCE_DIR}/cmake/vst2")

function(trevant_add_vst2 target)
    trevant_add_juce_plugin(${target} VST ${ARGN})
    target_compile_options(${target}_VST PRIVATE -Wno-cpp -Wno-deprecated-declarations)
    set_target_properties(${target}_VST PROPERTIES PREFIX "")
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
