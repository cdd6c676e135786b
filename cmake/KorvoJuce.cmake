# JUCE 8 is added from source. By default the set-up script fetches the pinned Debian source package
# into a cache folder outside the repository; -DKORVO_JUCE_DIR=/path/to/JUCE uses any other JUCE 8
# tree instead.
set(KORVO_JUCE_VERSION "8.0.6")
set(KORVO_JUCE_DIR "" CACHE PATH "A JUCE ${KORVO_JUCE_VERSION} source tree (empty: fetch the pinned one)")

if(NOT KORVO_JUCE_DIR)
  execute_process(
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/scripts/fetch-juce.sh"
    OUTPUT_VARIABLE fetched_dir
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Fetching JUCE ${KORVO_JUCE_VERSION} failed; run scripts/fetch-juce.sh to see why, or pass -DKORVO_JUCE_DIR")
  endif()
  set(KORVO_JUCE_DIR "${fetched_dir}" CACHE PATH "A JUCE ${KORVO_JUCE_VERSION} source tree (empty: fetch the pinned one)" FORCE)
endif()

if(NOT EXISTS "${KORVO_JUCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "KORVO_JUCE_DIR '${KORVO_JUCE_DIR}' is not a JUCE source tree")
endif()

# The parent project does not see JUCE_VERSION after add_subdirectory: read it from the tree.
file(STRINGS "${KORVO_JUCE_DIR}/CMakeLists.txt" juce_project_line REGEX "^project\\(JUCE VERSION")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" KORVO_FOUND_JUCE_VERSION "${juce_project_line}")
if(NOT KORVO_FOUND_JUCE_VERSION VERSION_EQUAL KORVO_JUCE_VERSION)
  message(FATAL_ERROR "Korvo is built on JUCE ${KORVO_JUCE_VERSION}; ${KORVO_JUCE_DIR} is ${KORVO_FOUND_JUCE_VERSION}")
endif()
message(STATUS "Korvo: JUCE ${KORVO_FOUND_JUCE_VERSION} from ${KORVO_JUCE_DIR}")

add_subdirectory("${KORVO_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)

# Debian's JUCE uses the system FLAC instead of a bundled copy.
_juce_create_pkgconfig_target(KORVO_FLAC flac)

# JUCE's headers are the framework's: seen from our own sources they are system headers, so that our
# warnings-as-errors judge our code only.
list(APPEND KORVO_STRICT_FLAGS -isystem "${KORVO_JUCE_DIR}/modules")
