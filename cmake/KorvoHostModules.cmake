# JUCE's modules configured as a plug-in host, compiled once into one static library that our own
# host-side programs share: the host test tier, the offline renderer and the benchmarks. Under the
# sanitizers it is instrumented like everything else: korvo-render ships, and its readers of audio files,
# states and presets are fuzzed through it.
add_library(korvo_juce_host STATIC)
target_link_libraries(korvo_juce_host
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_dsp
    juce::juce_gui_basics
  PUBLIC
    juce::juce_recommended_config_flags
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS
    juce::pkgconfig_KORVO_FLAC)
target_compile_definitions(korvo_juce_host
  PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    # An LV2 plug-in's parameters are known by their URIs, longer than the AAX limit JUCE's debug checks
    # warn about; no host of ours is an AAX plug-in.
    JUCE_DISABLE_CAUTIOUS_PARAMETER_ID_CHECKING=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=0
    JUCE_JACK=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_REPORT_APP_USAGE=0
  INTERFACE
    $<TARGET_PROPERTY:korvo_juce_host,COMPILE_DEFINITIONS>)
target_include_directories(korvo_juce_host INTERFACE $<TARGET_PROPERTY:korvo_juce_host,INCLUDE_DIRECTORIES>)
set_target_properties(korvo_juce_host PROPERTIES
  POSITION_INDEPENDENT_CODE TRUE
  VISIBILITY_INLINES_HIDDEN TRUE
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)
