# With a compiler and CMake alone: configured without the tests, and with Python and GoogleTest
# hidden, the project builds and installs both programs, and the installed one runs.
#   cmake -DSORGENTI=DIR -DLAVORO=DIR -P costruzione_minima.cmake
file(REMOVE_RECURSE "${LAVORO}")
function(passo)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "failed (${esito}): ${ARGN}\n${uscita}")
  endif()
endfunction()
passo("${CMAKE_COMMAND}" -S "${SORGENTI}" -B "${LAVORO}/build" -DBUILD_TESTING=OFF
      -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
passo("${CMAKE_COMMAND}" --build "${LAVORO}/build" -j 4)
passo("${CMAKE_COMMAND}" --install "${LAVORO}/build" --prefix "${LAVORO}/prefisso")
foreach(programma tagli-intero tagli-decimali)
  if(NOT EXISTS "${LAVORO}/prefisso/bin/${programma}")
    message(FATAL_ERROR "the install lacks bin/${programma}")
  endif()
endforeach()
file(WRITE "${LAVORO}/risposta" "388\n")
execute_process(COMMAND "${LAVORO}/prefisso/bin/tagli-intero" INPUT_FILE "${LAVORO}/risposta"
                OUTPUT_VARIABLE uscita RESULT_VARIABLE esito)
if(NOT esito EQUAL 0 OR NOT uscita MATCHES "\n    1 da 200\n")
  message(FATAL_ERROR "the installed tagli-intero did not split 388 (${esito}):\n${uscita}")
endif()
file(REMOVE_RECURSE "${LAVORO}")
