#!/usr/bin/env bash
# The installed tree and the Debian package carry both programs and their man
# pages in English and Italian, the pages render without a warning, man finds
# the Italian ones, and the README's uninstall lines remove what was installed
# and nothing that belongs to a Debian package. The tree and the package are made beforehand,
# once for every check (pacchetto.cmake).
#   installazione.sh BUILD_DIR SOURCE_DIR INSTALL_TREE PACKAGE_DIR
set -euo pipefail
build=$1
sorgenti=$2
installato=$3
pacchetto=$4
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
fallito=0
manca() { echo "FAIL: $*"; fallito=1; }

file_attesi=(bin/tagli-intero bin/tagli-decimali
             share/man/man1/tagli-intero.1.gz share/man/man1/tagli-decimali.1.gz
             share/man/it/man1/tagli-intero.1.gz share/man/it/man1/tagli-decimali.1.gz
             share/doc/tagli/copyright share/doc/tagli/changelog.gz
             share/applications/tagli-intero.desktop share/applications/tagli-decimali.desktop
             share/icons/hicolor/scalable/apps/tagli.svg)

for pagina in "$build"/man/*/tagli-*.1; do
  nome=${pagina#"$build"/man/}
  avvisi=$(groff -man -t -k -ww -z "$pagina" 2>&1) || manca "groff failed on $nome"
  [ -z "$avvisi" ] || manca "groff warns on $nome: $avvisi"
  testo=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$pagina" 2>&1 >/dev/null) \
    || manca "man -l failed on $nome"
  [ -z "$testo" ] || manca "man -l complains on $nome: $testo"
done

for f in "${file_attesi[@]}"; do
  [ -f "$installato/$f" ] || manca "cmake --install lacks $f"
done
[ -x "$installato/bin/tagli-intero" ] || manca "bin/tagli-intero is not executable"
# The whole output first, then the search: a grep -q in the pipe could end it early.
uscita=$(printf '388\n' | "$installato/bin/tagli-intero") || manca "the installed tagli-intero failed"
grep -q "    1 da 200" <<<"$uscita" || manca "the installed tagli-intero does not split 388"
# The desktop entries: valid, each starting an installed program with an installed icon.
for entrata in "$installato"/share/applications/tagli-*.desktop; do
  nome=${entrata##*/}
  if command -v desktop-file-validate >/dev/null; then
    avvisi=$(desktop-file-validate "$entrata" 2>&1) || manca "desktop-file-validate fails on $nome: $avvisi"
    [ -z "$avvisi" ] || manca "desktop-file-validate warns on $nome: $avvisi"
  fi
  for chiave in Exec TryExec; do
    [ -x "$installato/bin/$(sed -n "s/^$chiave=//p" "$entrata")" ] || manca "$nome: $chiave is not an installed program"
  done
  icona=$(sed -n 's/^Icon=//p' "$entrata")
  [ -f "$installato/share/icons/hicolor/scalable/apps/$icona.svg" ] || manca "$nome: no icon '$icona' installed"
  grep -qx "Terminal=true" "$entrata" || manca "$nome does not open a terminal"
done

# man finds the Italian page for an Italian reader, the English one otherwise.
for programma in tagli-intero tagli-decimali; do
  [ "$(MANPATH="$installato/share/man" man -L it -w "$programma")" \
    = "$installato/share/man/it/man1/$programma.1.gz" ] || manca "man -L it does not find $programma's Italian page"
  [ "$(MANPATH="$installato/share/man" LC_ALL=C man -w "$programma")" \
    = "$installato/share/man/man1/$programma.1.gz" ] || manca "man does not find $programma's English page"
done

# The README's uninstall lines for cmake --install, run on a copy of the tree: a dpkg that
# owns one file (as apt's package would) keeps it, and nothing else is left.
disinstalla=$(sed -n '/^## Uninstall/,/^## /p' "$sorgenti/README.md" \
              | sed -n '/^prefisso=/,/^```/p' | sed '$d')
[ -n "$disinstalla" ] || manca "the README gives no uninstall lines for cmake --install"
cp -a "$installato" "$lavoro/copia"
mkdir "$lavoro/finti"
printf '#!/bin/sh\n[ "$2" = "%s" ] && echo "tagli: $2" && exit 0\nexit 1\n' \
  "$lavoro/copia/bin/tagli-intero" > "$lavoro/finti/dpkg"
printf '#!/bin/sh\nexec "$@"\n' > "$lavoro/finti/sudo"
chmod +x "$lavoro/finti/dpkg" "$lavoro/finti/sudo"
PATH="$lavoro/finti:$PATH" bash -euc "${disinstalla/prefisso=\/usr\/local/prefisso=$lavoro/copia}" \
  || manca "the README's uninstall lines failed"
rimasti=$(cd "$lavoro/copia" && find . -type f | sort)
[ "$rimasti" = "./bin/tagli-intero" ] \
  || manca "after the README's uninstall lines, left: $(tr '\n' ' ' <<<"$rimasti") (expected only the file dpkg owns)"

deb=("$pacchetto"/tagli_*.deb)
[ -f "${deb[0]}" ] || { manca "cpack made no .deb"; exit 1; }
contenuto=$(dpkg-deb -c "${deb[0]}")
for f in "${file_attesi[@]}"; do
  grep -q "\./usr/$f\$" <<<"$contenuto" || manca "the .deb lacks /usr/$f"
done
for campo in Package Version Section Maintainer Description Depends; do
  [ -n "$(dpkg-deb -f "${deb[0]}" "$campo")" ] || manca "the .deb has no $campo field"
done
# The description names every piece the programs split into, as the README does.
descrizione=$(dpkg-deb -f "${deb[0]}" Description)
pezzi=$(printf '1\n' | "$build/decimali/tagli-decimali" | sed -n 's/^ *-\{0,1\}[0-9]* da *//p')
[ "$(wc -l <<<"$pezzi")" -eq 15 ] || manca "tagli-decimali did not show its 15 pieces: $pezzi"
for pezzo in $pezzi; do
  grep -qE "(^|[^0-9.])${pezzo//./\\.}([^0-9]|$)" <<<"$descrizione" \
    || manca "the .deb's description does not name the piece $pezzo"
done
dipendenze=$(dpkg-deb -f "${deb[0]}" Depends)
grep -q libc6 <<<"$dipendenze" || manca "the .deb does not depend on libc6"

# The changelog's newest entry is the package's version.
versione=$(dpkg-deb -f "${deb[0]}" Version)
cambiamenti=$(gzip -dc "$installato/share/doc/tagli/changelog.gz")
[[ "${cambiamenti%%$'\n'*}" == "tagli ($versione) "* ]] \
  || manca "the changelog's first entry is not version $versione"

# Only in the package: the tags Debian's checker is told to leave.
grep -q "\./usr/share/lintian/overrides/tagli\$" <<<"$contenuto" || manca "the .deb lacks its lintian overrides"

# Debian's own checker, where it is installed: not one tag, informational and pedantic ones
# included, but those the package overrides with its reasons.
# Only an optimized build carries the C library's checked functions, as Debian's packages do: a
# Debug or sanitizer build's package is not one to check.
tipo=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if grep -q '^TAGLI_SANITIZZATORI:BOOL=ON$' "$build/CMakeCache.txt" \
   || ! [[ "$tipo" =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
  echo "a build without the checked functions (${tipo:-no type}): its .deb is not checked by lintian"
elif command -v lintian >/dev/null; then
  informe=$(lintian -I --pedantic "${deb[0]}" 2>/dev/null) || manca "lintian failed on the .deb: $informe"
  if grep -E '^[EWIPX]: ' <<<"$informe"; then
    manca "lintian reports the tags above"
  else
    echo "lintian -I --pedantic: no tag"
  fi
else
  echo "lintian not installed: the .deb is not checked by it"
fi

[ "$fallito" -eq 0 ] && echo "install tree and .deb: ok"
exit "$fallito"
