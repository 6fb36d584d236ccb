# Impostazioni comuni ai target del progetto.

set(TAGLI_CARTELLA_CMAKE "${CMAKE_CURRENT_LIST_DIR}")

option(TAGLI_SANITIZZATORI
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first error" OFF)
option(TAGLI_FUZZ "Build the libFuzzer targets (Clang) and only their tests" OFF)
if(TAGLI_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAGLI_FUZZ needs Clang: configure with the fuzz preset")
endif()

# Le forme controllate delle funzioni del C (_FORTIFY_SOURCE), come Debian costruisce i suoi
# pacchetti: nelle build ottimizzate, che sole le permettono, al livello 3 dove il compilatore
# sa la misura degli oggetti anche a tempo di esecuzione. Non con MinGW, che le vorrebbe da una
# DLL sua, ne' sotto i sanitizzatori, che controllano gia'.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("int main() { char c[2]; return (int)__builtin_dynamic_object_size(c, 0); }"
                          TAGLI_MISURA_DINAMICA)
set(TAGLI_FORTIFICA 2)
if(TAGLI_MISURA_DINAMICA)
  set(TAGLI_FORTIFICA 3)
endif()

# Avvisi accesi, secondo il compilatore, e i sanitizzatori se chiesti.
function(tagli_impostazioni target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
    if(NOT WIN32 AND NOT TAGLI_SANITIZZATORI AND NOT TAGLI_FUZZ)
      set(ottimizzata "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
      target_compile_options(${target} PRIVATE "$<${ottimizzata}:-U_FORTIFY_SOURCE>"
                                               "$<${ottimizzata}:-D_FORTIFY_SOURCE=${TAGLI_FORTIFICA}>")
    endif()
    if(TAGLI_SANITIZZATORI)
      set(sanitizzatori -fsanitize=address,undefined -fno-sanitize-recover=all)
      target_compile_options(${target} PRIVATE ${sanitizzatori} -fno-omit-frame-pointer)
      target_link_options(${target} PRIVATE ${sanitizzatori})
    endif()
    if(TAGLI_FUZZ)
      # La copertura guida il fuzzer anche dentro le librerie.
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  endif()
endfunction()

# Il codice dei programmi non usa eccezioni ne' RTTI, ne' nulla della libreria del C++ fuori
# dagli header: senza, un'esecuzione costa quanto in C. Perche' il programma non carichi
# comunque la libreria del C++ (e le sue: libc++abi, libunwind, libgcc_s), il linker tiene solo
# le librerie che servono; non tutti i compilatori glielo chiedono da se'.
function(tagli_come_c target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
    if(APPLE)
      target_link_options(${target} PRIVATE LINKER:-dead_strip_dylibs)
    else()
      target_link_options(${target} PRIVATE LINKER:--as-needed)
    endif()
  endif()
endfunction()

# Installa un programma. Spogliato (cmake --install --strip, e cpack), perde anche le sezioni
# che toglie lo strip di Debian: .comment, con le versioni dei compilatori, e .note.
function(tagli_installa_programma target)
  install(TARGETS ${target} RUNTIME DESTINATION ${TAGLI_CARTELLA_PROGRAMMI})
  if(CMAKE_STRIP AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    set(installato "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAGLI_CARTELLA_PROGRAMMI}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"${installato}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endif()
endfunction()

# Installa un file compresso come lo vuole Debian (gzip -9 -n), o com'e' se gzip non c'e'.
function(tagli_gzip sorgente nome destinazione)
  find_program(TAGLI_GZIP gzip)
  if(NOT TAGLI_GZIP)
    install(FILES "${sorgente}" DESTINATION ${destinazione})
    return()
  endif()
  set(compresso "${CMAKE_CURRENT_BINARY_DIR}/${nome}")
  add_custom_command(OUTPUT "${compresso}"
                     COMMAND "${TAGLI_GZIP}" -9 -n -c "${sorgente}" > "${compresso}"
                     DEPENDS "${sorgente}" VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${nome}" obiettivo)
  add_custom_target("${obiettivo}" ALL DEPENDS "${compresso}")
  install(FILES "${compresso}" DESTINATION ${destinazione})
endfunction()

# Installa una pagina di manuale della sezione 1, fatta nella cartella di build, nella lingua
# data (en la predefinita): compressa in man1 o in <lingua>/man1.
function(tagli_pagina_man pagina lingua)
  get_filename_component(nome "${pagina}" NAME_WE)
  set(destinazione ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT lingua STREQUAL "en")
    set(destinazione ${CMAKE_INSTALL_MANDIR}/${lingua}/man1)
  endif()
  tagli_gzip("${pagina}" "${lingua}/${nome}.1.gz" ${destinazione})
endfunction()

# Un file di testo con gli a capo di Windows, per il pacchetto di Windows. Opzioni: BOM per un
# testo UTF-8 (vedi aCapoWindows.cmake).
function(tagli_testo_windows sorgente nome)
  set(testo "${CMAKE_CURRENT_BINARY_DIR}/${nome}")
  set(definizioni)
  foreach(opzione ${ARGN})
    list(APPEND definizioni "-D${opzione}=ON")
  endforeach()
  add_custom_command(OUTPUT "${testo}"
                     COMMAND "${CMAKE_COMMAND}" "-DENTRATA=${sorgente}" "-DUSCITA=${testo}"
                             ${definizioni} -P "${TAGLI_CARTELLA_CMAKE}/aCapoWindows.cmake"
                     DEPENDS "${sorgente}" "${TAGLI_CARTELLA_CMAKE}/aCapoWindows.cmake" VERBATIM)
  string(MAKE_C_IDENTIFIER "testo_${nome}" obiettivo)
  add_custom_target("${obiettivo}" ALL DEPENDS "${testo}")
  install(FILES "${testo}" DESTINATION ${TAGLI_CARTELLA_DOCUMENTI})
endfunction()
