# Release packages come out the same, byte for byte, from the same commit wherever it is built: the
# folders of the sources, of the build and of JUCE are mapped out of everything the compiler writes
# (__FILE__, debug information), so no path of the machine that built them is left in the binaries. The
# time stamps are the other half: scripts/package.sh sets SOURCE_DATE_EPOCH from the commit, which the
# compiler uses for __DATE__ and __TIME__.
option(KORVO_REPRODUCIBLE "Map the source, build and JUCE folders out of the binaries (release packages)" OFF)
if(KORVO_REPRODUCIBLE)
  # The compiler tries the last map first, so the build folder (inside the sources) comes after them.
  add_compile_options(
    "-ffile-prefix-map=${KORVO_JUCE_DIR}=juce"
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=korvo"
    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()
