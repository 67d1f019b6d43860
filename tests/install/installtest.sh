#!/usr/bin/env bash
# Installs the program into a temporary prefix, starts it there as a user with a fresh home
# and checks that it finds its files in the installed data folder and keeps its database in
# the user's data folder, writing nothing into the prefix.
# Usage: installtest.sh BUILD_FOLDER PROBE APP_ID [--help-file]
set -euo pipefail
build=$1 probe=$2 id=$3
shift 3
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kanelogica \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/icons/hicolor/scalable/apps/kanelogica.svg \
         share/icons/hicolor/16x16/apps/kanelogica.png \
         share/icons/hicolor/48x48/apps/kanelogica.png \
         share/icons/hicolor/256x256/apps/kanelogica.png \
         share/kanelogica/linksite.rtf share/kanelogica/usstock.rtf share/kanelogica/japanstock.rtf; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/kanelogica" ] || fail "bin/kanelogica is not executable"

# The probe sits beside the executable, where the program looks for its files.
cp "$probe" "$prefix/bin/"
chmod -R a-w "$prefix"
(cd "$prefix" && find . | sort) >"$tmp/before"

export HOME=$tmp/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$prefix/bin/$(basename "$probe")" "$@" || fail "the installed program does not find its files"
database=$XDG_DATA_HOME/Kanelogica/Kanelogica/kanelogica.db
[ -s "$database" ] || fail "no database at $database"

# The real program starts from the prefix and keeps running until it is stopped.
status=0
timeout 5 "$prefix/bin/kanelogica" || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended with status $status"

(cd "$prefix" && find . | sort) >"$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "the program wrote into the installation prefix"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop"
else
    echo "desktop-file-validate is not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
else
    echo "appstreamcli is not installed: skipped"
fi
echo "installed program: files found, database at $database"
