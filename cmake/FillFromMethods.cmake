# Makes a file from its template with the method table's words filled in (@QUORVANE_METHOD_WORDS@,
# space-separated; @QUORVANE_METHOD_LINES@, separated by \n as a shell's $'...' reads it).
#   cmake -DWORDS=<words.cmake> -DTEMPLATE=<in> -DOUTPUT=<out> -P FillFromMethods.cmake
include("${WORDS}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
