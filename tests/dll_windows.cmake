# The Windows programs need no DLL beyond those every Windows has.
#   cmake -DOBJDUMP=... -DPROGRAMMI="a.exe;b.exe" -P dll_windows.cmake
cmake_minimum_required(VERSION 3.20)
set(di_windows KERNEL32.dll msvcrt.dll)
foreach(programma IN LISTS PROGRAMMI)
  execute_process(COMMAND "${OBJDUMP}" -p "${programma}" OUTPUT_VARIABLE intestazioni
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${programma}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" nomi "${intestazioni}")
  foreach(nome IN LISTS nomi)
    string(REPLACE "DLL Name: " "" dll "${nome}")
    if(NOT dll IN_LIST di_windows)
      message(FATAL_ERROR "${programma} needs ${dll}, which Windows does not ship")
    endif()
  endforeach()
  message(STATUS "${programma}: only ${di_windows}")
endforeach()
