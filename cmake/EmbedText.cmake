# Writes the text file INPUT as a C++ raw string literal into OUTPUT, for an #include in place of
# the literal.
file(READ ${INPUT} content)
if(content MATCHES "\\)QVTEXT\"")
  message(FATAL_ERROR "${INPUT} contains the literal's end marker")
endif()
file(WRITE ${OUTPUT} "R\"QVTEXT(${content})QVTEXT\"\n")
