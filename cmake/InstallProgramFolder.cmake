# Run by `cmake --install` after the files of the program folder are in place (cmake/Install.cmake sets the
# TOVARI_* variables): registers the filter libraries into the installed folder's registry, links the user
# programs into the bin folder and marks the folder as an installed copy.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program_dir "${prefix}/${TOVARI_INSTALL_PROGRAM_DIR}")

# The registry seed: the filter libraries register themselves again from their installed place, so the
# seed names the installed files, not the build tree's, and holds nothing that tests left in the build's
# registry. This writes into the program folder, which it may only while it is no installed copy: the marker
# comes last (an earlier install's marker goes first).
file(REMOVE "${program_dir}/installed-copy")
file(REMOVE_RECURSE "${program_dir}/registry")
set(libraries)
foreach(library ${TOVARI_COM_LIBRARIES})
  list(APPEND libraries "${program_dir}/${library}")
endforeach()
message(STATUS "Registering: ${program_dir}/registry")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TOVARI_PROGRAM_DIR=${program_dir}
          "${program_dir}/RegisterServer" ${libraries}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The filter libraries could not be registered in ${program_dir}/registry:\n${output}")
endif()
# Installed into a staging folder (DESTDIR, for a package), the libraries are registered where they will lie.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  file(GLOB hives "${program_dir}/registry/*.reg")
  foreach(hive ${hives})
    file(READ "${hive}" text)
    string(REPLACE "sz:\"${prefix}/" "sz:\"${CMAKE_INSTALL_PREFIX}/" text "${text}")
    file(WRITE "${hive}" "${text}")
  endforeach()
endif()
file(GLOB leftovers "${program_dir}/registry/*.lock" "${program_dir}/registry/*.tmp*")
file(REMOVE ${leftovers})
file(GLOB hives "${program_dir}/registry/*.reg")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${hives})

# The programs a user runs: links from the bin folder; each finds its program folder through the link.
file(MAKE_DIRECTORY "${prefix}/${TOVARI_INSTALL_BINDIR}")
foreach(program ${TOVARI_USER_PROGRAMS})
  set(link "${prefix}/${TOVARI_INSTALL_BINDIR}/${program}")
  message(STATUS "Installing: ${link}")
  file(CREATE_LINK "${TOVARI_PROGRAM_DIR_FROM_BIN}/${program}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()

set(marker "${program_dir}/installed-copy")
message(STATUS "Installing: ${marker}")
file(WRITE "${marker}"
  "This folder is an installed copy of Tovari. The programs write nothing here: their log, settings and\n"
  "registry changes go to the user's folder, $TOVARI_USER_DIR or $XDG_CONFIG_HOME/tovari.\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${marker}")
