# The install tree and the Debian package, made once for every check that reads them.
#   cmake -DBUILD=DIR -DINSTALLATO=DIR -DPACCHETTO=DIR -P pacchetto.cmake
foreach(cartella INSTALLATO PACCHETTO)
  file(REMOVE_RECURSE "${${cartella}}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${INSTALLATO}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND cpack -G DEB -B "${PACCHETTO}" WORKING_DIRECTORY "${BUILD}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB pacchetti "${PACCHETTO}/*.deb")
list(LENGTH pacchetti quanti)
if(NOT quanti EQUAL 1)
  message(FATAL_ERROR "cpack made ${quanti} packages, not one: ${pacchetti}")
endif()
