# Copia ENTRATA in USCITA con gli a capo di Windows (CR LF):
#   cmake -DENTRATA=... -DUSCITA=... [-DBOM=ON] -P aCapoWindows.cmake
# BOM: il segno d'ordine dei byte davanti, perche' il Blocco note, WordPad e type riconoscano
# l'UTF-8.
file(READ "${ENTRATA}" testo)
string(REPLACE "\r\n" "\n" testo "${testo}")
string(REPLACE "\n" "\r\n" testo "${testo}")
if(BOM)
  string(ASCII 239 187 191 segno)
  string(PREPEND testo "${segno}")
endif()
file(WRITE "${USCITA}" "${testo}")
