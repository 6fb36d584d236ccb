// tagli-decimali: chiede una cifra in euro con i centesimi, ne mostra la parte
// intera e quella decimale e suddivide la prima nei tagli da 500 a 1 euro, la
// seconda in quelli da 0.50 a 0.01.
#include <cstdio>

#include "console.h"
#include "cornice.h"
#include "lettura.h"
#include "parti.h"
#include "tagli.h"

namespace {

constexpr char programma[] = "tagli-decimali";
constexpr char fuoriIntervallo[] = "importo fuori intervallo, che va da -999999.99 a 9999999.99";

}  // namespace

int main()
{
    impostaTitolo("SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA CON DECIMALI)");
    impostaColori("1f");

    double stipendio = 0;
    int fine = EOF;
    switch (chiediDecimale("Inserisci la cifra da suddividere : ", stipendio, fine)) {
    case Lettura::riuscita:
        break;
    case Lettura::nonNumero:
        return rifiuta(programma, "serve un numero da -999999.99 a 9999999.99, col punto decimale");
    case Lettura::erroreLettura:
        return nonLetto(programma);
    case Lettura::fuoriIntervallo:
        return rifiuta(programma, fuoriIntervallo);
    }

    TestiCifra testi{};
    if (!tagliaCifra(stipendio, testi))
        return rifiuta(programma, fuoriIntervallo);

    // 12,50 o 1.500.000 all'italiana: letto 12.00 o 1.50, e lo si dice.
    if (allItaliana(fine, ",.'")) {
        char letto[sizeof testi.appoIntS + sizeof testi.appoDecS];
        std::snprintf(letto, sizeof letto, "%s.%s", testi.appoIntS, testi.appoDecS);
        annota(programma, letto, "migliaia senza punti, centesimi col punto");
    }

    stampa("\nPARTE INTERA della cifra immessa : ");
    stampa("%s\n", testi.appoIntS);
    stampa("PARTE DECIMALE della cifra immessa : ");
    stampa("%s\n\n", testi.appoDecS);

    const PartiCifra parti = convertiTesti(testi);
    const ContiEuro contiEuro = suddividi(parti.stipendioInt, tagliEuro);
    stampa("SUDDIVISIONE TAGLI EURO PARTE INTERA\n");
    stampaTagliEuro(contiEuro);

    const ContiCent contiCent = suddividi(parti.stipendioDec, tagliCent);
    stampa("SUDDIVISIONE TAGLI EURO PARTE DECIMALE\n");
    stampaTagliCent(contiCent);

    return concludi(programma, uscitaRiuscita);
}
