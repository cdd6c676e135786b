# Sanitizer builds (see CMakePresets.json): one option that every target of the build follows.
set(KORVO_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address+undefined, or thread")
set_property(CACHE KORVO_SANITIZE PROPERTY STRINGS "" "address+undefined" "thread")

set(KORVO_SANITIZER_COMPILE_OPTIONS "")
if(KORVO_SANITIZE STREQUAL "address+undefined")
  set(KORVO_SANITIZER_COMPILE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(KORVO_SANITIZE STREQUAL "thread")
  set(KORVO_SANITIZER_COMPILE_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KORVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown KORVO_SANITIZE value '${KORVO_SANITIZE}'")
endif()
add_compile_options(${KORVO_SANITIZER_COMPILE_OPTIONS})

# In the AddressSanitizer build our own code also carries libFuzzer's coverage instrumentation, so that
# the fuzz targets can steer into it.
if(KORVO_SANITIZE STREQUAL "address+undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND KORVO_STRICT_FLAGS -fsanitize=fuzzer-no-link)
endif()

# A plug-in module gets its sanitizer runtime from the program that loads it (our host tests, tools and
# JUCE's manifest helpers are built with the same sanitizers), so in these builds it may leave the
# runtime's symbols undefined.
function(korvo_allow_sanitizer_runtime_from_host)
  if(NOT KORVO_SANITIZE STREQUAL "")
    foreach(target IN LISTS ARGN)
      target_link_options(${target} PRIVATE -Wl,-z,undefs)
    endforeach()
  endif()
endfunction()

# Under the sanitizers JUCE's own module sources (the framework's, not ours) compile at -O0: the
# optimiser, which spends a long time on instrumented code, is what made these few very large files most
# of a sanitizer build's time (-O0 compiles them about four times faster), and the sanitizers still watch
# every access they make. Our own code keeps the preset's optimisation. In the AddressSanitizer build,
# which is also the fuzzing build, JUCE keeps UBSan's checks and carries libFuzzer's coverage
# instrumentation, so that the fuzz targets steer through the framework's XML, base64, stream and
# audio-file readers instead of past them blind. ThreadSanitizer's build leaves UBSan to that one. Call
# after the targets that compile JUCE's modules exist.
function(korvo_compile_juce_modules_quickly_under_sanitizers)
  if(KORVO_SANITIZE STREQUAL "")
    return()
  endif()
  file(GLOB juce_module_sources "${KORVO_JUCE_DIR}/modules/juce_*/juce_*.cpp" "${KORVO_JUCE_DIR}/modules/juce_*/juce_*.c")
  if(KORVO_SANITIZE STREQUAL "address+undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Except two of UBSan's checks on patterns the framework uses by design: JUCE numbers discrete channels
    # upwards from the last named channel type, past the enumeration's range (a WAV file with more than
    # 128 channels does that), and the LV2 libraries it hosts with (serd, sord) call their C callbacks
    # through pointers to functions that take a typed handle where the pointer's type says void*.
    set(options "-O0;-fsanitize=fuzzer-no-link;-fno-sanitize=enum,function")
  else()
    set(options "-O0;-fno-sanitize=undefined")
  endif()
  set_source_files_properties(${juce_module_sources}
    DIRECTORY "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/plugin"
    PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
