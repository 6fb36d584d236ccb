# I fatti che i documenti dicono, presi da dove i programmi li tengono: i tagli, gli intervalli,
# i testi, gli stati di uscita. I documenti fatti dalla costruzione li prendono da qui come
# variabili TAGLI_F_*; le prove li leggono da fatti.json, nella cartella della costruzione, e li
# confrontano con cio' che i programmi fanno.

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/common/tagli.h" "${PROJECT_SOURCE_DIR}/common/cornice.h"
             "${PROJECT_SOURCE_DIR}/common/console_posix.cpp" "${PROJECT_SOURCE_DIR}/intero/main.cpp"
             "${PROJECT_SOURCE_DIR}/decimali/main-real.cpp")

# Il primo gruppo di un'espressione nel file dato; un fatto che non si trova ferma la
# configurazione: vuol dire che il codice e' cambiato di forma.
function(tagli_fatto variabile file espressione)
  file(READ "${PROJECT_SOURCE_DIR}/${file}" testo)
  if(NOT testo MATCHES "${espressione}")
    message(FATAL_ERROR "${file}: not found: ${espressione}")
  endif()
  set(${variabile} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Una lista come la si legge: "a, b, c e d" in italiano, "a, b, c and d" in inglese.
function(tagli_elenco variabile lista congiunzione)
  list(POP_BACK lista ultimo)
  list(JOIN lista ", " testo)
  set(${variabile} "${testo} ${congiunzione} ${ultimo}" PARENT_SCOPE)
endfunction()

tagli_fatto(euro common/tagli.h "tagliEuro{([0-9, ]+)}")
tagli_fatto(cent common/tagli.h "tagliCent{([0-9, ]+)}")
string(REPLACE ", " ";" euro "${euro}")
string(REPLACE ", " ";" cent "${cent}")
set(monete)
foreach(centesimi ${cent})
  math(EXPR decine "${centesimi} / 10")
  math(EXPR unita "${centesimi} % 10")
  list(APPEND monete "0.${decine}${unita}")
endforeach()
tagli_elenco(TAGLI_F_EURO_IT "${euro}" e)
tagli_elenco(TAGLI_F_EURO_EN "${euro}" and)
tagli_elenco(TAGLI_F_CENT_IT "${monete}" e)
tagli_elenco(TAGLI_F_CENT_EN "${monete}" and)

tagli_fatto(TAGLI_F_RIUSCITA common/cornice.h "uscitaRiuscita = ([0-9]+)")
tagli_fatto(TAGLI_F_RIFIUTATA common/cornice.h "uscitaRifiutata = ([0-9]+)")
tagli_fatto(TAGLI_F_ERRORE common/cornice.h "uscitaErrore = ([0-9]+)")
tagli_fatto(TAGLI_F_INVITO common/console_posix.cpp "invito\\[\\] = \"([^\"]*[^ \"]) *\"")
# I segnali dei guasti, che il terminale rimette senza mai tenerli fermi.
tagli_fatto(TAGLI_F_SEGNALI_DI_GUASTO common/console_posix.cpp "segnaliDiGuasto\\[\\] = {([A-Z, ]+)}")

foreach(programma intero decimali)
  set(file intero/main.cpp)
  set(chiedi chiediIntero)
  if(programma STREQUAL "decimali")
    set(file decimali/main-real.cpp)
    set(chiedi chiediDecimale)
  endif()
  string(TOUPPER ${programma} nome)
  tagli_fatto(TAGLI_F_TITOLO_${nome} ${file} "impostaTitolo\\(\"([^\"]+)\"\\)")
  tagli_fatto(TAGLI_F_COLORI_${nome} ${file} "impostaColori\\(\"([^\"]+)\"\\)")
  # La domanda senza lo spazio che la chiude, che tra virgolette non si vedrebbe.
  tagli_fatto(TAGLI_F_DOMANDA_${nome} ${file} "${chiedi}\\(\"([^\"]*[^ \"]) *\"")
  tagli_fatto(TAGLI_F_DA_${nome} ${file} "fuori intervallo, che va da (-?[0-9.]+) a")
  tagli_fatto(TAGLI_F_A_${nome} ${file} "fuori intervallo, che va da -?[0-9.]+ a ([0-9.]+)")
endforeach()

# I pacchetti Debian di ogni passo, dai gruppi di .ci/pacchetti, detti dal loro commento:
# costruire, fare il pacchetto Debian, la costruzione per Windows, e il resto, per le prove.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/.ci/pacchetti"
             "${PROJECT_SOURCE_DIR}/bench/costo.py" "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides")
file(STRINGS "${PROJECT_SOURCE_DIR}/.ci/pacchetti" righe)
foreach(passo COSTRUZIONE PACCHETTO_DEB WINDOWS PROVE)
  set(TAGLI_F_PACCHETTI_${passo})
endforeach()
set(gruppo PROVE)
foreach(riga IN LISTS righe)
  if(riga MATCHES "^# Building")
    set(gruppo COSTRUZIONE)
  elseif(riga MATCHES "^# Making the Debian package")
    set(gruppo PACCHETTO_DEB)
  elseif(riga MATCHES "^# .*Windows")
    set(gruppo WINDOWS)
  elseif(riga MATCHES "^# ")
    set(gruppo PROVE)
  elseif(riga MATCHES "^[a-z0-9]")
    string(APPEND TAGLI_F_PACCHETTI_${gruppo} " ${riga}")
  endif()
endforeach()
foreach(passo COSTRUZIONE PACCHETTO_DEB WINDOWS PROVE)
  string(STRIP "${TAGLI_F_PACCHETTI_${passo}}" TAGLI_F_PACCHETTI_${passo})
endforeach()

# Il bilancio del costo, dalla misura; il solo avviso di lintian lasciato, dalle sue eccezioni.
tagli_fatto(TAGLI_F_BILANCIO_ISTRUZIONI bench/costo.py "LIMITE_ISTRUZIONI = ([0-9.]+)")
tagli_fatto(TAGLI_F_BILANCIO_TEMPO bench/costo.py "LIMITE_TEMPO = ([0-9.]+)")
tagli_fatto(TAGLI_F_LINTIAN_LASCIATO packaging/lintian-overrides "tagli: ([a-z-]+) ")

# Un modello di documento con i fatti: senza le righe "#:", che dicono a chi lo scrive quali prove
# provano ogni sua parte, e con le variabili (@NOME@) al loro posto.
function(tagli_modello percorso variabile)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${percorso}")
  file(READ "${percorso}" testo)
  string(REGEX REPLACE "\n#:[^\n]*" "" testo "${testo}")
  string(CONFIGURE "${testo}" testo @ONLY)
  set(${variabile} "${testo}" PARENT_SCOPE)
endfunction()

# Per le prove, gli stessi fatti con i loro nomi, scritti a configurazione finita: anche quelli
# che la costruzione stabilisce dopo (il pacchetto, il tipo di build predefinito).
function(tagli_scrivi_fatti)
  get_cmake_property(variabili VARIABLES)
  set(json "{")
  set(separatore "")
  foreach(variabile ${variabili})
    if(variabile MATCHES "^TAGLI_F_(.+)$")
      string(APPEND json "${separatore}\n  \"${CMAKE_MATCH_1}\": \"${${variabile}}\"")
      set(separatore ",")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/fatti.json" CONTENT "${json}\n}\n" @ONLY)
endfunction()
