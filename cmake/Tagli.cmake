# Impostazioni comuni ai target del progetto.

option(TAGLI_SANITIZZATORI
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first error" OFF)
option(TAGLI_FUZZ "Build the libFuzzer targets (Clang) and only their tests" OFF)
if(TAGLI_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAGLI_FUZZ needs Clang: configure with the fuzz preset")
endif()

# Avvisi accesi, secondo il compilatore, e i sanitizzatori se chiesti.
function(tagli_impostazioni target)
  set_target_properties(${target} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
                                             CXX_EXTENSIONS OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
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

# Il codice dei programmi non usa eccezioni ne' RTTI: senza, non serve la
# libreria di supporto del C++ e un'esecuzione costa quanto in C.
function(tagli_come_c target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  endif()
endfunction()

# Installa una pagina di manuale della sezione 1, compressa come la vuole Debian
# quando gzip c'e'.
function(tagli_pagina_man pagina)
  find_program(TAGLI_GZIP gzip)
  set(sorgente "${CMAKE_CURRENT_SOURCE_DIR}/${pagina}")
  if(NOT TAGLI_GZIP)
    install(FILES "${sorgente}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    return()
  endif()
  set(compressa "${CMAKE_CURRENT_BINARY_DIR}/${pagina}.gz")
  add_custom_command(OUTPUT "${compressa}"
                     COMMAND "${TAGLI_GZIP}" -9 -n -c "${sorgente}" > "${compressa}"
                     DEPENDS "${sorgente}" VERBATIM)
  add_custom_target("man_${pagina}" ALL DEPENDS "${compressa}")
  install(FILES "${compressa}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
