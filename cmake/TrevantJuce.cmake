# The JUCE modules, compiled once into one static library that every
# deliverable, test and benchmark links. The modules are linked PRIVATE so
# their sources compile here only; their include directories and module
# definitions are re-exported below, together with the one JUCE configuration
# that every consumer must share.
#
# VST3, VST2 and LADSPA hosting are on for all: the tests host the suite's
# own plug-ins of both formats, and the benchmarks host other makers'
# plug-ins beside the effects. One shared flag costs the few hundred lines of
# a format's host in this one library, where a second JUCE build for a test
# or a benchmark would compile the large modules twice and could not share a
# program with this one. JUCE's VST2 host compiles against the same
# forwarding headers to the clean-room FST interface (cmake/vst2) as the
# VST2 wrapper does; only this library's sources include them.

pkg_check_modules(TREVANT_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)

add_library(trevant_juce STATIC)

target_link_libraries(trevant_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_opengl
        juce::juce_osc
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        PkgConfig::TREVANT_CODECS)

target_compile_definitions(trevant_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_VST=1
        JUCE_PLUGINHOST_LADSPA=1
        JUCE_PLUGINHOST_LV2=0
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=1
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_ALSA=1
        JUCE_JACK=1
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_include_directories(trevant_juce
    INTERFACE $<TARGET_PROPERTY:trevant_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(trevant_juce
    INTERFACE $<TARGET_PROPERTY:trevant_juce,COMPILE_DEFINITIONS>)

target_include_directories(trevant_juce PRIVATE "${CMAKE_SOURCE_DIR}/cmake/vst2")

# JUCE's own sources are not ours to warn about.
target_compile_options(trevant_juce PRIVATE -w)
