// tagli-intero: chiede uno stipendio in euro interi e lo suddivide nei tagli da 500 a 1.
#include <cstdint>
#include <cstdio>

#include "console.h"
#include "cornice.h"
#include "lettura.h"
#include "tagli.h"

namespace {

constexpr char programma[] = "tagli-intero";

}  // namespace

int main()
{
    impostaTitolo("SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA INTERA)");
    impostaColori("f1");

    std::int32_t stipendio = 0;
    // Takes the character that ended the number, which allItaliana looks at further down: 7,50
    // reads as 7 and leaves a comma here.
    int fine = EOF;
    // Every outcome but riuscita returns from main here, so the initial 0 is never split as if it
    // had been typed.
    switch (chiediIntero("Dammi lo stipendio   : ", stipendio, fine)) {
    case Lettura::riuscita:
        break;
    case Lettura::nonNumero:
        return rifiuta(programma, "serve un numero intero di euro, da -2147483648 a 2147483647");
    case Lettura::erroreLettura:
        return nonLetto(programma);
    case Lettura::fuoriIntervallo:
        return rifiuta(programma, "importo fuori intervallo, che va da -2147483648 a 2147483647");
    }

    // 1.500 o 1'000 all'italiana: letto 1, e lo si dice.
    if (allItaliana(fine, ",.'")) {
        // Room for the longest value, -2147483648: 11 characters and the terminator.
        char letto[12];
        std::snprintf(letto, sizeof letto, "%d", static_cast<int>(stipendio));
        // The note does not end the run: after 1.500 the split below still goes ahead, on 1.
        annota(programma, letto, "scrivi solo le cifre, come in 1500");
    }

    const ContiEuro conti = suddividi(stipendio, tagliEuro);
    stampa("\nSUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA\n");
    stampaTagliEuro(conti);

    return concludi(programma, uscitaRiuscita);
}
