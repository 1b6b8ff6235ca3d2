# Checks of an installed Trovela, sourced by the install and package tests.
# check_installed_tree PREFIX SOURCE_DIR [ETC_DIR]: PREFIX holds bin/ and share/ as installed,
# ETC_DIR (PREFIX/etc unless given, /etc of a package for /usr) the machine's settings.
app_id=org.trovela.Trovela
icon_sizes="16 24 32 48 64 128 256"

fail() {
    echo "FAIL: $*"
    exit 1
}

# Every file an install must lay out, relative to the prefix (etc/ standing for the settings
# folder), with the source it comes from ("-" for the executable).
expected_files() {
    local source=$1
    echo "bin/trovela -"
    echo "share/applications/$app_id.desktop data/$app_id.desktop"
    echo "share/mime/packages/$app_id.xml data/$app_id.xml"
    echo "share/metainfo/$app_id.metainfo.xml data/$app_id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$app_id.svg data/icons/hicolor/scalable/apps/$app_id.svg"
    for size in $icon_sizes; do
        echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png data/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    echo "share/trovela/trovela.ini data/trovela.ini"
    echo "etc/trovela/trovela.ini data/trovela.ini"
    echo "share/trovela/trovela_interface.hex firmware/trovela_interface.hex"
    # Generated at build time: the manual page from --help, the changelog with this build's entry.
    echo "share/man/man1/trovela.1.gz -"
    echo "share/doc/trovela/changelog.gz -"
    echo "share/doc/trovela/copyright data/copyright"
    for example in "$source"/examples/*.tvp; do
        echo "share/trovela/examples/$(basename "$example") examples/$(basename "$example")"
    done
}

# no_search_path PROGRAM: the program names no library search path; an empty entry in one would
# make the loader look in the working folder.
no_search_path() {
    # Read whole first: grep -q leaves at the first match, and the writer's SIGPIPE would fail a
    # pipeline under pipefail however the match came out.
    local dynamic
    dynamic=$(readelf -d "$1") || fail "readelf $1"
    if grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
        fail "$1 hat einen Bibliothekspfad: $(grep -E 'RPATH|RUNPATH' <<<"$dynamic")"
    fi
}

check_installed_tree() {
    local prefix=$1 source=$2 etc=${3:-$1/etc}
    local work
    work=$(mktemp -d)

    # Exactly the expected files, each a copy of its source.
    expected_files "$source" | cut -d' ' -f1 | sort >"$work/expected"
    {
        (cd "$prefix" && find . -path ./etc -prune -o \( -type f -o -type l \) -print | sed 's|^\./||')
        if [ -d "$etc" ]; then (cd "$etc" && find . -type f -o -type l | sed 's|^\./|etc/|'); fi
    } | sort >"$work/installed"
    diff -u "$work/expected" "$work/installed" || fail "installierte Dateien weichen ab"
    while read -r installed from; do
        [ "$from" = "-" ] && continue
        local path=$prefix/$installed
        [[ "$installed" == etc/* ]] && path=$etc/${installed#etc/}
        cmp -s "$source/$from" "$path" || fail "$installed ist nicht $from"
    done < <(expected_files "$source")
    echo "ok: $(wc -l <"$work/expected") Dateien an ihrem Platz"

    # The PNGs have their sizes and are what the SVG renders to today.
    "$source/data/render_icons.sh" "$work/icons" >/dev/null || fail "render_icons.sh"
    for size in $icon_sizes; do
        local png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png hat nicht ${size}x${size}"
        local differing
        differing=$(compare -metric AE "$png" "$work/icons/${size}x${size}/apps/$app_id.png" null: 2>&1)
        [ "$differing" = "0" ] || fail "$png passt nicht zum SVG ($differing Pixel anders): data/render_icons.sh ausführen"
    done
    echo "ok: Symbole in $icon_sizes Pixeln, aus dem SVG"

    desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
    echo "ok: Desktop-Eintrag und AppStream-Daten gültig"

    # The file type as the desktop sees it once the MIME and desktop databases are updated (on a
    # Debian system dpkg's triggers do that): by name, by content without a name, and opened
    # with Trovela by default.
    update-mime-database "$prefix/share/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; fail "update-mime-database"; }
    update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
    cp "$source/examples/ampel.tvp" "$work/ohne_endung"
    # GIO only offers an entry whose Exec program is on the PATH.
    local xdg=(env PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share"
        XDG_DATA_HOME="$work/none" XDG_CONFIG_HOME="$work/none" XDG_CONFIG_DIRS="$work/none")
    for file in "$prefix/share/trovela/examples/ampel.tvp" "$work/ohne_endung"; do
        local type
        type=$("${xdg[@]}" gio info -a standard::content-type "$file" 2>/dev/null | sed -n 's/.*content-type: //p')
        [ "$type" = "application/x-trovela-program" ] || fail "$file erkannt als \"$type\""
    done
    # The desktop database maps the type to Trovela; read from the cache it wrote rather than
    # from `gio mime`, whose answer came back empty now and then on a loaded machine.
    grep -Eq "^application/x-trovela-program=(.*;)?$app_id\.desktop;" \
        "$prefix/share/applications/mimeinfo.cache" ||
        fail "Trovela öffnet .tvp-Dateien nicht von selbst"
    echo "ok: Dateityp nach Endung und Inhalt erkannt, Trovela öffnet ihn"

    # The installed program runs, and finds nothing of the build tree.
    local help
    help=$("$prefix/bin/trovela" --help) || fail "trovela --help"
    grep -q "^Aufruf:" <<<"$help" || fail "trovela --help"
    printf '[Hard]\ni2cBUS=/nonexistent/i2c-bus\n' >"$work/trovela.ini"
    (cd "$work" && "$prefix/bin/trovela" --run "$prefix/share/trovela/examples/zaehlen.tvp" --virtual-clock) >"$work/run.out" ||
        fail "trovela --run zaehlen.tvp"
    cmp -s "$work/run.out" "$source/tests/examples/golden/zaehlen.out" || fail "zaehlen.tvp gibt anderes aus"
    echo "ok: trovela --help und --run eines Beispiels"

    # The manual page is today's --help: every option of the program appears in it, and man
    # renders it without a complaint.
    local man=$prefix/share/man/man1/trovela.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$man" 2>"$work/man.err" >"$work/man.txt" || fail "man -l trovela.1.gz"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man meldet Fehler in trovela.1"; }
    grep -q "^BEZEICHNUNG" "$work/man.txt" || fail "trovela.1 ohne deutsche Überschriften"
    for option in $("$prefix/bin/trovela" --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -q -- "$option" "$work/man.txt" || fail "trovela.1 kennt $option nicht"
    done
    grep -qF "$("$prefix/bin/trovela" --version | head -1 | cut -d' ' -f3)" "$work/man.txt" ||
        fail "trovela.1 nennt nicht die Version des Programms"
    echo "ok: Handbuchseite trovela.1 passt zu --help und --version"
    rm -rf "$work"
}

# check_package DEB SOURCE_DIR: the .deb's Depends name what the program links and what it loads
# or runs without linking it, and this Debian has each in the version asked for (of the
# package's architecture where there is one); its files are the install layout under /usr; its
# version is the program's; lintian finds no error and no warning.
check_package() {
    local deb=$1 source=$2
    local work arch depends names entries entry name version installed
    work=$(mktemp -d)
    arch=$(dpkg-deb -f "$deb" Architecture)
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    IFS=',' read -ra entries <<<"$depends"
    names=" "
    for entry in "${entries[@]}"; do
        name=$(awk '{print $1}' <<<"$entry")
        names+="$name "
        version=$(sed -n 's/.*(>= \(.*\)).*/\1/p' <<<"$entry")
        installed=$(dpkg-query -W -f='${Version}' "$name:$arch" 2>/dev/null ||
            dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name ist kein installiertes Paket"
        if [ -n "$version" ]; then
            dpkg --compare-versions "$installed" ge "$version" || fail "$name $installed < $version"
        fi
    done
    for needed in libqt6widgets6 libqt6gui6 libqt6core6 libinih1 libstdc++6 libc6 \
        qt6-qpa-plugins qt6-translations-l10n alsa-utils; do
        [[ "$names" == *" $needed "* ]] || fail "Depends fehlt $needed"
    done
    echo "ok: alle Abhängigkeiten genannt und in diesem Debian erfüllt"

    # The settings folder of a package for /usr is /etc, and its file a conffile.
    expected_files "$source" | cut -d' ' -f1 | sed -e 's|^etc/|./etc/|' -e t -e 's|^|./usr/|' | sort >"$work/expected"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/packaged"
    diff -u "$work/expected" "$work/packaged" || fail "Dateiliste des Pakets weicht ab"
    [ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = "/etc/trovela/trovela.ini" ] ||
        fail "/etc/trovela/trovela.ini ist keine conffile"
    echo "ok: Dateiliste des Pakets, die Einstellungen in /etc als conffile"

    # The program is one for the package's architecture.
    local machine
    case $arch in
        amd64) machine="x86-64" ;;
        arm64) machine="ARM aarch64" ;;
        *) fail "Architektur $arch unbekannt" ;;
    esac
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/trovela >"$work/trovela"
    file -b "$work/trovela" | grep -q "ELF 64-bit LSB pie executable, $machine,.*, stripped" ||
        fail "usr/bin/trovela ist kein $arch-Programm: $(file -b "$work/trovela")"
    echo "ok: usr/bin/trovela für $arch ($machine)"

    # The version tells builds apart: release, date and number of the commit, as --version says.
    version=$(dpkg-deb -f "$deb" Version)
    [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]{8}\.[0-9]+)?$ ]] || fail "Version $version"
    [ "$(basename "$deb")" = "trovela_${version}_$arch.deb" ] || fail "Dateiname $(basename "$deb")"
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/trovela/changelog.gz | gzip -dc | head -1 |
        grep -qF "trovela ($version)" || fail "changelog beginnt nicht mit $version"
    echo "ok: Version $version"

    lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt"; fail "lintian"; }
    echo "ok: lintian ohne Fehler und Warnungen"
    rm -rf "$work"
}
