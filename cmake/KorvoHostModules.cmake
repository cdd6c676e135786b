# JUCE's modules configured as a plug-in host, compiled once into one static library that our own
# host-side programs share: the host test tier, the offline renderer and the benchmarks.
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

# Under AddressSanitizer the host side is test harness, not product: what the sanitizer must watch is the
# plug-in each host program loads, which is built with it. Instrumenting JUCE's modules a second time here
# would triple their compile time for no finding in our code. ThreadSanitizer, which must see every
# synchronisation on both sides of the host/plug-in boundary, keeps them instrumented.
if(KORVO_SANITIZE STREQUAL "address+undefined")
  get_target_property(korvo_host_options korvo_juce_host COMPILE_OPTIONS)
  list(REMOVE_ITEM korvo_host_options ${KORVO_SANITIZER_COMPILE_OPTIONS})
  set_property(TARGET korvo_juce_host PROPERTY COMPILE_OPTIONS ${korvo_host_options})
endif()
