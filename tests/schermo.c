/* Draws what a terminal shows after the bytes on standard input, with libvterm.
 *
 *     schermo RIGHE COLONNE < bytes
 *
 * One line per screen row: the background of each cell ('.' the terminal's own, 0-f an
 * indexed colour, '*' any other), a '|', then the row's text in UTF-8, one character a cell.
 * Last, "cursore ROW COL".
 */
#include <stdio.h>
#include <stdlib.h>

#include <vterm.h>

static char sfondo(VTermColor colore)
{
    if (VTERM_COLOR_IS_DEFAULT_BG(&colore))
        return '.';
    if (VTERM_COLOR_IS_INDEXED(&colore) && colore.indexed.idx < 16)
        return "0123456789abcdef"[colore.indexed.idx];
    return '*';
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: schermo RIGHE COLONNE < bytes\n");
        return 2;
    }
    const int righe = atoi(argv[1]);
    const int colonne = atoi(argv[2]);
    if (righe <= 0 || colonne <= 0 || colonne > 1000) {
        fprintf(stderr, "schermo: bad size\n");
        return 2;
    }
    VTerm* vt = vterm_new(righe, colonne);
    vterm_set_utf8(vt, 1);
    VTermScreen* schermo = vterm_obtain_screen(vt);
    vterm_screen_reset(schermo, 1);

    char blocco[4096];
    size_t letti = 0;
    while ((letti = fread(blocco, 1, sizeof blocco, stdin)) > 0)
        vterm_input_write(vt, blocco, letti);

    char colori[1001];
    char testo[3 * 1000 + 1];
    for (int r = 0; r < righe; ++r) {
        size_t lung = 0;
        for (int c = 0; c < colonne; ++c) {
            VTermScreenCell cella;
            const VTermPos pos = {r, c};
            vterm_screen_get_cell(schermo, pos, &cella);
            colori[c] = sfondo(cella.bg);
            const uint32_t ch = cella.chars[0];
            // UTF-8, as the programs write their messages; control codes as blanks.
            if (ch >= 0xa0 && ch < 0x800) {
                testo[lung++] = (char)(0xc0 | (ch >> 6));
                testo[lung++] = (char)(0x80 | (ch & 0x3f));
            } else if (ch >= 0x800 && ch < 0x10000) {
                testo[lung++] = (char)(0xe0 | (ch >> 12));
                testo[lung++] = (char)(0x80 | ((ch >> 6) & 0x3f));
                testo[lung++] = (char)(0x80 | (ch & 0x3f));
            } else {
                testo[lung++] = ch >= 0x20 && ch < 0x7f ? (char)ch : ' ';
            }
        }
        colori[colonne] = testo[lung] = '\0';
        printf("%s|%s\n", colori, testo);
    }
    VTermPos cursore;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursore);
    printf("cursore %d %d\n", cursore.row, cursore.col);
    vterm_free(vt);
    return 0;
}
