# Writes OUTPUT, a C++ source that defines NAME as the bytes of INPUT and a terminating
# zero: a text file of the project's embedded in a program at build time. The bytes
# are written as numbers, so that no compiler's limit on string literals applies.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${input_name} when the tool is built; do not edit.\n"
  "extern const char ${NAME}[];\n"
  "extern const char ${NAME}[] = {\n${bytes}0};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
