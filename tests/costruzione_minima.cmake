# With a compiler and CMake alone: configured without the tests, and with Python and GoogleTest
# hidden, the project builds and installs both programs, and the installed one runs. With no build
# type it is optimized, with the C library's checked functions and no debug-only flag; every other
# optimized type has the checked functions too, with no warning where the compiler's flags define
# them already (as Ubuntu's compiler does).
#   cmake -DSORGENTI=DIR -DLAVORO=DIR -P costruzione_minima.cmake
file(REMOVE_RECURSE "${LAVORO}")
function(passo)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "failed (${esito}): ${ARGN}\n${uscita}")
  endif()
endfunction()
passo("${CMAKE_COMMAND}" -S "${SORGENTI}" -B "${LAVORO}/build" -DBUILD_TESTING=OFF
      -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
passo("${CMAKE_COMMAND}" --build "${LAVORO}/build" -j 4)

# The flags each source of the programs is really compiled with: every one matches "voluti"
# and none "esclusi".
function(flag_dei_programmi cartella voluti esclusi)
  file(READ "${cartella}/compile_commands.json" comandi)
  string(JSON quanti LENGTH "${comandi}")
  math(EXPR ultimo "${quanti} - 1")
  set(visti 0)
  foreach(i RANGE ${ultimo})
    string(JSON file GET "${comandi}" ${i} file)
    string(JSON comando GET "${comandi}" ${i} command)
    if(NOT file MATCHES "/(common|intero|decimali)/[^/]*\\.cpp$")
      continue()
    endif()
    math(EXPR visti "${visti} + 1")
    foreach(voluto ${voluti})
      if(NOT " ${comando} " MATCHES "${voluto}")
        message(FATAL_ERROR "${file} is compiled without '${voluto}':\n${comando}")
      endif()
    endforeach()
    foreach(escluso ${esclusi})
      if(" ${comando} " MATCHES "${escluso}")
        message(FATAL_ERROR "${file} is compiled with '${escluso}':\n${comando}")
      endif()
    endforeach()
  endforeach()
  if(visti EQUAL 0)
    message(FATAL_ERROR "no source of the programs in ${cartella}/compile_commands.json")
  endif()
endfunction()
set(fortificate " -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=[23] ")
flag_dei_programmi("${LAVORO}/build" " -O[23s] ;${fortificate}" " -g[0-9]* ; -O0 ; -fsanitize")
foreach(tipo RelWithDebInfo MinSizeRel)
  passo("${CMAKE_COMMAND}" -S "${SORGENTI}" -B "${LAVORO}/${tipo}" -DBUILD_TESTING=OFF
        -DCMAKE_BUILD_TYPE=${tipo} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
        "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -Werror")
  passo("${CMAKE_COMMAND}" --build "${LAVORO}/${tipo}" -j 4 --target tagli-intero)
  flag_dei_programmi("${LAVORO}/${tipo}" "${fortificate}" "")
endforeach()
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
