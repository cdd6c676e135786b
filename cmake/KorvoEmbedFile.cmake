# Script mode (cmake -P): writes a C++ source that holds one file's bytes as a constant array.
#   -DINPUT=<file> -DOUTPUT=<source to write> -DNAME=<array name> -DHEADER=<header that declares it>
#   -DNAMESPACE=<namespace of the declaration>
# The array is exactly the file, nothing added before or after; NAME##Size is its length.
foreach(argument INPUT OUTPUT NAME HEADER NAMESPACE)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "KorvoEmbedFile.cmake needs -D${argument}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
if(byte_count EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()

# 24 bytes per line, each written as 0xNN.
string(REPEAT "[0-9a-f]" 48 line_of_hex)
string(REGEX REPLACE "(${line_of_hex})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated at build time from ${input_name} by cmake/KorvoEmbedFile.cmake; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE}\n{\n"
  "const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
  "const int ${NAME}Size = ${byte_count};\n"
  "} // namespace ${NAMESPACE}\n")
