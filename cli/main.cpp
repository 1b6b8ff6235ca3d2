// trovela: the window by default, or one of the headless commands: two front doors over the
// same libraries.
#include "commands.h"

#include "app/window_command.h"
#include "trovela_version.h"

#include <cstdio>
#include <cstring>

namespace {

// Adjacent literals join into one string, so each line needs its own \n. The text holds bare
// percent signs, as in "P%" and "50 %", and therefore must be printed with fputs or as a %s
// argument, never as the format itself. Defaults, limits, fit words and exit codes are typed in by
// hand, so a change in a command has to be repeated here.
const char* const kHelp =
    "Aufruf:\n"
    "  trovela [PROGRAMM.tvp]          Fenster öffnen, optional mit einem Programm\n"
    "      --zoom PROZENT              Schriften und Bedienelemente vergrößern (100 bis 300;\n"
    "                                  sonst die zuletzt mit Strg+Plus/Minus/0 gewählte)\n"
    "  trovela --run DATEI.tvp [--delay MS] [--virtual-clock] [--max-steps N] [--port NAME]\n"
    "                                  Programm ohne Fenster ausführen\n"
    "      --delay MS                  Pause vor jedem Schritt (Standard 200 ms)\n"
    "      --virtual-clock             virtuelle Uhr: keine echte Pause, jeder Schritt\n"
    "                                  stellt die Uhr um die Pause vor (gleiches Ergebnis\n"
    "                                  bei jedem Lauf)\n"
    "      --max-steps N               nach N Schritten abbrechen (Exit-Code 3)\n"
    "      --lab NAME                  gegen einen Versuchsaufbau der Simulation: Sinus,\n"
    "                                  Schalter, Rückkopplung, RC-Glied oder Heizung\n"
    "      --inputs N                  mit --lab Schalter: Schalterstellungen 0 bis 255\n"
    "                                  (Bit n = Eingang n)\n"
    "      --lcd DATEI                 am Ende die vier Zeilen des LCD-Displays in DATEI\n"
    "      --port NAME                 mit dem Interface an NAME statt der Simulation\n"
    "  trovela --record TY|XY|BIT [--duration TEXT] [--channel TEXT] [--x TEXT --y TEXT]\n"
    "                  [--rate TEXT] [--seconds S] [--volt 3.3] [--port NAME] [--virtual-clock]\n"
    "                  [--lab NAME [--inputs N]] [--out DATEI] [--image DATEI.png]\n"
    "                  [--trigger BEDINGUNG [--pretrigger P%]] [--fit ART]\n"
    "                                  Messung ohne Fenster aufzeichnen (Text auf stdout\n"
    "                                  oder in DATEI, Diagramm 800 x 500 als PNG);\n"
    "                                  --virtual-clock: sofort, in virtueller Zeit\n"
    "      --trigger BEDINGUNG         erst aufzeichnen, wenn TY: \"A>2,5\" (A steigt über\n"
    "                                  2,5 V), \"B<1\" (B fällt unter 1 V); BIT: \"E3 steigt\",\n"
    "                                  \"E3 fällt\"; bis dahin wird gewartet (mit\n"
    "                                  --virtual-clock höchstens eine Stunde, sonst Exit-Code 1)\n"
    "      --pretrigger P%             so viel der Dauer vor dem Auslösen mitnehmen (0 bis\n"
    "                                  50 %); ausgelöst wird erst, wenn dieser Teil voll ist\n"
    "      --seconds S                 XY: endet nach S Sekunden, auch zwischen zwei\n"
    "                                  Messpunkten (\"Sehr Langsam\": einer je Minute), oder\n"
    "                                  früher, wenn nach 8191 Punkten die Tinte leer ist\n"
    "      --fit ART                   danach eine Kurve an die Messung anpassen wie\n"
    "                                  --analyse (auf stdout hinter --out, sonst auf stderr,\n"
    "                                  damit stdout ein lesbarer Export bleibt)\n"
    "  trovela --analyse DATEI --fit linear|proportional|quadratisch|exponentiell|sinus\n"
    "                  [--from S] [--to S] [--column N]\n"
    "                                  Export eines Schreibers (TY, XY, Bit) einlesen und eine\n"
    "                                  Kurve anpassen: je Parameter eine Zeile\n"
    "                                  \"Name = Wert Einheit\", zuletzt R²\n"
    "      --from S, --to S            nur die Messwerte von S bis S Sekunden (XY: X in V)\n"
    "      --column N                  Spalte N als y: 1 (Standard) A, Y oder Eingangsbyte,\n"
    "                                  2 B; Spalte 0 ist die Zeit bzw. X\n"
    "  trovela --list-ports            serielle Schnittstellen auflisten\n"
    "  trovela --connect PORT [--ctrl] mit dem Interface an PORT verbinden\n"
    "      --ctrl                      zuerst mit 19200 Baud, 8 Datenbits, 2 Stoppbits\n"
    "                                  (ältere Interfaces wie C-Control), statt mit den\n"
    "                                  Werten aus trovela.ini\n"
    "  trovela --upload PORT [--yes]   Interface-Firmware auf einen Arduino Uno laden\n"
    "  trovela --version               Version ausgeben\n"
    "  trovela --help                  diese Hilfe\n"
    "\n"
    "Exit-Codes:\n"
    "  0  erfolgreich (verbunden, Programm beendet, Upload gelungen)\n"
    "  1  nicht verbunden (auch --run und --record mit --port: dann laufen weder\n"
    "     Programm noch Messung), Upload gescheitert, --run: Programm abgebrochen,\n"
    "     Fenster: keine grafische Anzeige, --analyse, --fit: Anpassung gescheitert\n"
    "  2  falscher Aufruf (auch ein leerer Wert), Datei nicht lesbar, kein Programm oder\n"
    "     kein Export, --record: Messdatei oder Bild nicht schreibbar, --run: --lcd-Datei\n"
    "     nicht schreibbar (vor 0)\n"
    "  3  --run: Schrittgrenze erreicht\n"
    "  4  --run, --record: Verbindung zum Interface unterwegs verloren, weiter mit der\n"
    "     Simulation (vor 0 und 3)\n"
    "  130 mit Strg+C beendet (ebenso SIGTERM und SIGHUP, etwa ein geschlossenes Terminal):\n"
    "     --run setzt die Ausgänge zuvor auf 0, --record schreibt alle Messwerte bis dahin\n";

} // namespace

// Only the first argument selects the mode, and one call runs one command. "trovela --run a.tvp"
// runs without a window, while "trovela a.tvp --run" goes to the window command with both
// arguments. Whatever the chosen function returns becomes the exit status.
int main(int argc, char** argv) {
    // --zoom is the one double-dash word that belongs to the window, so it is singled out before
    // the test below would take it for a command. The match is exact: "--zoom 150" reaches the
    // window, but "--zoom=150" ends as an unknown command with status 2. The argc test comes first
    // because argv[1] is no string to compare when the program is started without arguments.
    const bool windowOption = argc >= 2 && std::strcmp(argv[1], "--zoom") == 0;
    // The second character is read only if the first is a dash, so an empty argument stops at its
    // terminator and goes to the window. A single dash, as in "-x", is not a command either and is
    // passed on to the window.
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-' && !windowOption) {
        // The copy into a std::string makes the comparisons below compare text; on the raw char
        // pointers == would compare addresses.
        const std::string command = argv[1];
        // Drops the program name and the command word, so that commands index their own arguments
        // from 0. For "trovela --analyse a.txt --fit linear", argc is 5 and rest holds the three
        // words after --analyse. With the command word alone, both ends of the range coincide and
        // rest is empty; each command decides whether that is a wrong call.
        const cli::Arguments rest(argv + 2, argv + argc);
        // Requested help is a success, so it goes to stdout with status 0 and can be piped.
        // Further arguments are ignored, here and for --version.
        if (command == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // The commit macro must expand to a string, because its first character is tested: an
        // empty one prints "unbekannt" in its place.
        if (command == "--version") {
            // In the form help2man reads: name, version, then the commit and the licence.
            std::printf("trovela (Trovela) %s\nCommit %s vom %s\n\n"
                        "Copyright (C) 2022-%s die Entwicklerinnen und Entwickler von Trovela\n"
                        "Lizenz GPLv3+: GNU GPL Version 3 oder später "
                        "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                        "Dies ist freie Software: Sie darf verändert und weitergegeben werden.\n"
                        "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n",
                        TROVELA_VERSION, TROVELA_COMMIT[0] ? TROVELA_COMMIT : "unbekannt",
                        TROVELA_DATE, TROVELA_YEAR);
            return 0;
        }
        // These branches return directly, so the window command is not entered for a headless
        // call. The words differ and are compared whole, so the order of the tests has no effect.
        // A new command needs a branch here, a declaration in commands.h and an entry in the help
        // text.
        if (command == "--list-ports") return cli::ListPortsCommand(rest);
        if (command == "--connect") return cli::ConnectCommand(rest);
        if (command == "--run") return cli::RunCommand(rest);
        if (command == "--upload") return cli::UploadCommand(rest);
        if (command == "--record") return cli::RecordCommand(rest);
        if (command == "--analyse") return cli::AnalyseCommand(rest);
        // A mistyped command gets the same help text as --help, but on stderr and with status 2,
        // the code for a wrong call, so a script reading stdout receives nothing.
        std::fprintf(stderr, "Unbekannter Befehl: %s\n\n%s", argv[1], kHelp);
        return 2;
    }
    // Reached without arguments, with --zoom first, or with a first argument that lacks the double
    // dash. argv is passed on complete, including --zoom and its value, since the code above only
    // read or copied it.
    return app::WindowCommand(argc, argv);
}
