# The programs need no library beyond the system's own: on Linux the C library (and at most
# libm), no C++ runtime, so a run costs what C costs; on Windows no DLL beyond Windows' own.
#   cmake -DOBJDUMP=... -DPROGRAMMI="a;b" -DVOCE="NEEDED" -DAMMESSE="^lib(c|m)\\.so" -P librerie.cmake
# VOCE is the word before each library in `objdump -p`; AMMESSE the libraries allowed.
# With -DCOMPILATORE=... -DSORGENTI=DIR -DLAVORO=DIR the programs are first built in LAVORO with
# that C++ compiler: not every compiler drops unneeded libraries by itself.
cmake_minimum_required(VERSION 3.25)
if(COMPILATORE)
  file(REMOVE_RECURSE "${LAVORO}")
  foreach(passo "-S;${SORGENTI};-B;${LAVORO};-DBUILD_TESTING=OFF;-DCMAKE_CXX_COMPILER=${COMPILATORE}"
                "--build;${LAVORO};-j;4")
    execute_process(COMMAND "${CMAKE_COMMAND}" ${passo} RESULT_VARIABLE esito
                    OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
    if(NOT esito EQUAL 0)
      message(FATAL_ERROR "the build with ${COMPILATORE} failed:\n${uscita}")
    endif()
  endforeach()
  set(PROGRAMMI "${LAVORO}/intero/tagli-intero;${LAVORO}/decimali/tagli-decimali")
endif()
foreach(programma IN LISTS PROGRAMMI)
  execute_process(COMMAND "${OBJDUMP}" -p "${programma}" OUTPUT_VARIABLE intestazioni
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${programma}")
  endif()
  string(REGEX MATCHALL "${VOCE} +[^\r\n]+" righe "${intestazioni}")
  if(NOT righe)
    message(FATAL_ERROR "${programma}: no '${VOCE}' entry found in its headers")
  endif()
  set(librerie)
  foreach(riga IN LISTS righe)
    string(REGEX REPLACE "^${VOCE} +" "" libreria "${riga}")
    list(APPEND librerie "${libreria}")
    if(NOT libreria MATCHES "${AMMESSE}")
      message(FATAL_ERROR "${programma} needs ${libreria}, beyond the system's own")
    endif()
  endforeach()
  message(STATUS "${programma}: ${librerie}")
endforeach()
