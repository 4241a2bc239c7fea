# tovari_write_desktop_entry(TEMPLATE PROGRAM OUTPUT): the desktop entry of TEMPLATE with @TOVARI_EXEC@ the path of
# the program, quoted as the entry's Exec key wants it. Used at configure time for the build's copy and by the
# install script, where the prefix is first known.
function(tovari_write_desktop_entry template program output)
  # A percent sign would read as a field code.
  string(REPLACE "%" "%%" program "${program}")
  # An Exec path with a reserved character is quoted; inside the quotes ", `, $ and \ take a backslash, and every
  # backslash is then doubled once more for the entry's string escapes.
  string(REGEX MATCH "[] \t\n\"'\\\\><~|&;$*?#()`[]" reserved "${program}")
  if(NOT reserved STREQUAL "")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    string(REPLACE "\\" "\\\\" program "${program}")
    set(program "\"${program}\"")
  endif()
  # A string value holds no control character: a tab, a line feed or a carriage return is a string escape.
  string(REPLACE "\t" "\\t" program "${program}")
  string(REPLACE "\n" "\\n" program "${program}")
  string(REPLACE "\r" "\\r" program "${program}")
  set(TOVARI_EXEC "${program}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
