# The programs need no library beyond the system's own: on Linux the C library (and at most
# libm), no C++ runtime, so a run costs what C costs; on Windows no DLL beyond Windows' own.
#   cmake -DOBJDUMP=... -DPROGRAMMI="a;b" -DVOCE="NEEDED" -DAMMESSE="^lib(c|m)\\.so" -P librerie.cmake
# VOCE is the word before each library in `objdump -p`; AMMESSE the libraries allowed.
cmake_minimum_required(VERSION 3.25)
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
