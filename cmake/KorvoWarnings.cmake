# Warnings are errors in our own code. JUCE's own sources compile with their defaults (the framework
# has warnings of its own under g++ 12), so the strict flags go on our source files only.
set(KORVO_STRICT_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Woverloaded-virtual -Wcast-align -Wdouble-promotion -Wformat=2
  -Werror)

# Marks the given source files of a target as our own code.
function(korvo_strict_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${KORVO_STRICT_FLAGS}")
endfunction()
