# make uninstall: cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P uninstall.cmake,
# with the DESTDIR of the install in the environment. It removes exactly what
# the install rules of BUILD put under DESTDIR and PREFIX: the rules are run
# into a scratch root, each file and link found there is removed from the real
# tree, and then the package's own directories (its doc folder and those in
# it) that are left empty. Shared directories such as bin/ stay.
if(NOT BUILD OR NOT PREFIX)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P uninstall.cmake")
endif()
set(destdir "$ENV{DESTDIR}")
string(RANDOM LENGTH 12 tag)
set(scratch ${BUILD}/uninstall-${tag})
set(ENV{DESTDIR} ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(ENV{DESTDIR} "${destdir}")

set(root ${scratch}${PREFIX})
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
foreach(entry ${installed})
  set(path ${destdir}${PREFIX}/${entry})
  if(EXISTS ${path} OR IS_SYMLINK ${path})
    message(STATUS "Removing ${path}")
    file(REMOVE ${path})
  endif()
endforeach()

# The package's own directories, the deepest first ("*" matches hidden names
# too).
file(GLOB_RECURSE own LIST_DIRECTORIES true RELATIVE ${root} ${root}/share/doc/*)
list(SORT own ORDER DESCENDING)
foreach(entry ${own})
  set(path ${destdir}${PREFIX}/${entry})
  if(IS_DIRECTORY ${root}/${entry} AND IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
    file(GLOB left LIST_DIRECTORIES true ${path}/*)
    if(NOT left)
      file(REMOVE_RECURSE ${path})
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
