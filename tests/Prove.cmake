# How the checks become CTest entries: one per test function of a driver, one per row of its
# long tables, each named after its behaviour and labelled by area.

option(TAGLI_OGNI_PROVA "Fail to configure when a tool that some checks need is missing" OFF)

# A check left out where its tool is missing: said, or, with TAGLI_OGNI_PROVA, an error.
function(tagli_senza messaggio)
  if(TAGLI_OGNI_PROVA)
    message(FATAL_ERROR "${messaggio} (TAGLI_OGNI_PROVA is on)")
  else()
    message(STATUS "${messaggio}")
  endif()
endfunction()

# The interpreter itself, not a shim in front of it (pyenv's costs 0.2 s a start).
function(tagli_interprete variabile interprete)
  execute_process(COMMAND "${interprete}" -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE vero OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0 OR NOT EXISTS "${vero}")
    set(vero "${interprete}")
  endif()
  set(${variabile} "${vero}" PARENT_SCOPE)
endfunction()

# tagli_prove(PREFIX DRIVER [INTERPRETE python] [CLASSI class...] [ELENCA arg...]
#             [LABELS label...] [PROPRIETA prop value...] ARGOMENTI arg...)
# Entries PREFIX::name (the test function without "test_") and PREFIX::name::row, each running
# DRIVER ARGOMENTI... Class.test_name [--riga row]. The list comes from "DRIVER --elenca ELENCA",
# read when CMake runs; a changed driver runs CMake again. The entries made are left in
# tagli_entrate_PREFIX.
function(tagli_prove prefisso driver)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "INTERPRETE" "CLASSI;ELENCA;LABELS;PROPRIETA;ARGOMENTI")
  if(NOT arg_INTERPRETE)
    set(arg_INTERPRETE "${TAGLI_PYTHON}")
  endif()
  set(percorso "${CMAKE_CURRENT_SOURCE_DIR}/${driver}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${percorso}"
               "${CMAKE_CURRENT_SOURCE_DIR}/prove.py")
  execute_process(COMMAND "${arg_INTERPRETE}" "${percorso}" --elenca ${arg_ELENCA}
                  OUTPUT_VARIABLE elenco RESULT_VARIABLE esito ERROR_VARIABLE errore)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "${driver} --elenca failed: ${errore}")
  endif()
  string(REPLACE "\n" ";" elenco "${elenco}")
  set(entrate)
  foreach(voce IN LISTS elenco)
    if(voce STREQUAL "")
      continue()
    endif()
    string(FIND "${voce}" "\t" tab)
    if(tab EQUAL -1)
      set(prova "${voce}")
      set(riga "")
    else()
      string(SUBSTRING "${voce}" 0 ${tab} prova)
      math(EXPR dopo "${tab} + 1")
      string(SUBSTRING "${voce}" ${dopo} -1 riga)
    endif()
    string(REGEX REPLACE "^([^.]+)\\..*$" "\\1" classe "${prova}")
    if(arg_CLASSI AND NOT classe IN_LIST arg_CLASSI)
      continue()
    endif()
    string(REGEX REPLACE "^.*\\.test_" "" nome "${prova}")
    if(riga STREQUAL "")
      set(entrata "${prefisso}::${nome}")
      add_test(NAME "${entrata}" COMMAND "${arg_INTERPRETE}" "${percorso}" ${arg_ARGOMENTI} "${prova}")
    else()
      # No blank in a name: CTest keeps its timings in a file of blank-separated fields.
      string(REPLACE ", " "," voce_riga "${riga}")
      string(REPLACE " " "_" voce_riga "${voce_riga}")
      # Pasted into ctest -R '^NAME$', a name selects its entry alone.
      if(voce_riga MATCHES "[][\\\\|+*?^$()]")
        message(FATAL_ERROR "${driver}: the row '${riga}' has a character of CTest's patterns")
      endif()
      set(entrata "${prefisso}::${nome}::${voce_riga}")
      add_test(NAME "${entrata}"
               COMMAND "${arg_INTERPRETE}" "${percorso}" ${arg_ARGOMENTI} "${prova}" "--riga=${riga}")
    endif()
    list(APPEND entrate "${entrata}")
  endforeach()
  if(NOT entrate)
    message(FATAL_ERROR "${driver} lists no test")
  endif()
  set_tests_properties(${entrate} PROPERTIES TIMEOUT 300 LABELS "${arg_LABELS}" ${arg_PROPRIETA})
  set(tagli_entrate_${prefisso} "${entrate}" PARENT_SCOPE)
endfunction()
