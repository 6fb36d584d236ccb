# Copia ENTRATA in USCITA con gli a capo di Windows (CR LF): cmake -DENTRATA=... -DUSCITA=... -P
file(READ "${ENTRATA}" testo)
string(REPLACE "\r\n" "\n" testo "${testo}")
string(REPLACE "\n" "\r\n" testo "${testo}")
file(WRITE "${USCITA}" "${testo}")
