# `cmake --install build --prefix P`: a working copy of the program.
#   P/lib/tovari/            the program folder, as build/bin/ holds it: every program and library the build puts
#                            there (plug-ins, Encoders/), the resources, and the registry seed with the filters
#                            registered at install
#   P/bin/                   links to the programs a user runs
#   P/share/man/man1/        a manual page for each of them
#   P/share/icons/hicolor/   the program's icon, tovari.png, at 16 to 256 pixels (tools/resgen draws it)
#   P/share/applications/    the desktop entry (resources/desktop/, as the two below)
#   P/share/mime/packages/   the MIME type of project files
#   P/share/metainfo/        the AppStream description
# The installed program folder holds the marker "installed-copy", by which the program writes its log and
# registry changes into the user's folder instead (platform/win32/Folders.h).
include(GNUInstallDirs)

set(TOVARI_INSTALL_PROGRAM_DIR lib/tovari)
# The programs a user runs, linked from P/bin.
set(TOVARI_USER_PROGRAMS OutputDriver FrameRender MakeDemoProject Tovari)

# The targets of `dir` and of the folders below it.
function(_tovari_targets_below dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _tovari_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Where `folder` lies in the program folder: "" for build/bin itself, "/Encoders" below it, NOTFOUND outside.
function(_tovari_place_in_program_folder folder result)
  set(place NOTFOUND)
  if(folder STREQUAL TOVARI_BIN_DIR)
    set(place "")
  else()
    string(LENGTH "${TOVARI_BIN_DIR}/" length)
    string(SUBSTRING "${folder}/" 0 ${length} start)
    if(start STREQUAL "${TOVARI_BIN_DIR}/")
      string(SUBSTRING "${folder}" ${length} -1 below)
      set(place "/${below}")
    endif()
  endif()
  set(${result} "${place}" PARENT_SCOPE)
endfunction()

# The install rules; called once, after every module has made its targets. Files other than targets (resources)
# are installed by the module that puts them into the program folder, into TOVARI_INSTALL_PROGRAM_DIR.
function(tovari_install)
  # What the build puts in the program folder is what a user runs, so it is what gets installed: test and
  # developer programs live elsewhere (build/tests, build/devtools, build/benchmarks).
  _tovari_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    _tovari_place_in_program_folder("${folder}" place)
    if(place STREQUAL "NOTFOUND")
      continue()
    endif()
    set(destination ${TOVARI_INSTALL_PROGRAM_DIR}${place})
    install(TARGETS ${target} RUNTIME DESTINATION ${destination} LIBRARY DESTINATION ${destination})
    # The program folder is laid out as it is installed, so the build's runtime path is the installed one. Left to
    # itself, CMake pads the build's path with empty elements to make room for the rewrite at install, and the
    # loader takes an empty element for the working folder: a library of the right name there would be loaded.
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  endforeach()

  foreach(program ${TOVARI_USER_PROGRAMS})
    if(TARGET ${program})
      install(FILES ${CMAKE_SOURCE_DIR}/docs/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
      list(APPEND user_programs ${program})
    endif()
  endforeach()

  # The filter libraries registered into build/bin/registry at build time, as paths in the program folder.
  get_property(com_libraries GLOBAL PROPERTY TOVARI_PROGRAM_COM_LIBRARIES)
  set(com_files)
  foreach(library ${com_libraries})
    get_target_property(folder ${library} LIBRARY_OUTPUT_DIRECTORY)
    _tovari_place_in_program_folder("${folder}" place)
    string(REGEX REPLACE "^/" "" place "${place}/")
    list(APPEND com_files "${place}$<TARGET_FILE_NAME:${library}>")
  endforeach()

  # After every file is in place (the rules of the folders above run first): registration, links, marker.
  cmake_path(RELATIVE_PATH TOVARI_INSTALL_PROGRAM_DIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
             OUTPUT_VARIABLE program_dir_from_bin)
  install(CODE "
    set(TOVARI_INSTALL_PROGRAM_DIR \"${TOVARI_INSTALL_PROGRAM_DIR}\")
    set(TOVARI_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TOVARI_PROGRAM_DIR_FROM_BIN \"${program_dir_from_bin}\")
    set(TOVARI_USER_PROGRAMS \"${user_programs}\")
    set(TOVARI_COM_LIBRARIES \"${com_files}\")")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallProgramFolder.cmake)
endfunction()
