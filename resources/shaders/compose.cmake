# cmake -DINPUT=<file> -DOUTPUT=<file> -P compose.cmake
# Writes INPUT with each line `#include "name"` replaced by the file of that name beside INPUT,
# so the shader functions share their declarations while the driver gets plain GLSL.
get_filename_component(dir ${INPUT} DIRECTORY)
file(READ ${INPUT} text)
string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
foreach(directive ${includes})
  string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" name "${directive}")
  file(READ ${dir}/${name} included)
  string(REPLACE "${directive}" "${included}" text "${text}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
