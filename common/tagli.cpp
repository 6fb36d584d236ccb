/*
 * Prints counts held in the order of tagliEuro and tagliCent, one row per denomination.
 */
#include "tagli.h"

#include "console.h"

void stampaTagliEuro(const ContiEuro& conti)
{
    // Names bind by position: resizing tagliEuro stops compilation here, but reordering it would
    // silently mislabel rows.
    const auto& [n500, n200, n100, n50, n20, n10, n5, n2, n1] = conti;
    stampa("%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n"
           "%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n\n",
           n500, 500, n200, 200, n100, 100, n50, 50, n20, 20, n10, 10, n5, 5, n2, 2, n1, 1);
}

void stampaTagliCent(const ContiCent& conti)
{
    const auto& [n050, n020, n010, n005, n002, n001] = conti;
    // The labels are fixed text; 99 cents gives counts 1, 2, 0, 1, 2, 0.
    stampa("%2d da 0.50\n%2d da 0.20\n%2d da 0.10\n%2d da 0.05\n%2d da 0.02\n%2d da 0.01\n\n", n050,
           n020, n010, n005, n002, n001);
}
