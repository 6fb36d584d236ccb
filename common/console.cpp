// stampa() e stampaErrore(), uguali sulle due piattaforme: variadiche come printf, perche' il
// compilatore ne controlli il formato; il testo lo scrive stampaSu().
#include "console.h"

void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stdout, formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stderr, formato, argomenti);
    va_end(argomenti);
}
