# Impostazioni comuni ai target del progetto.

# Avvisi accesi, secondo il compilatore.
function(tagli_avvisi target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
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
