// trovela: the window by default, or one of the headless commands: two front doors over the
// same libraries.
#include "commands.h"

#include "app/window_command.h"

#include <cstdio>
#include <cstring>

namespace {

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
    "  trovela --record TY|XY|BIT [--duration TEXT] [--channel TEXT] [--x TEXT --y TEXT]\n"
    "                  [--rate TEXT] [--seconds S] [--volt 3.3] [--port NAME] [--virtual-clock]\n"
    "                  [--lab NAME [--inputs N]] [--out DATEI] [--image DATEI.png]\n"
    "                                  Messung ohne Fenster aufzeichnen (Text auf stdout\n"
    "                                  oder in DATEI, Diagramm 800 x 500 als PNG);\n"
    "                                  --virtual-clock: sofort, in virtueller Zeit\n"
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
    "  1  nicht verbunden, Upload gescheitert, --run: Programm abgebrochen,\n"
    "     Fenster: keine grafische Anzeige\n"
    "  2  falscher Aufruf, Datei nicht lesbar oder kein Programm,\n"
    "     --record: Messdatei oder Bild nicht schreibbar\n"
    "  3  --run: Schrittgrenze erreicht\n"
    "  4  --run, --record: Verbindung zum Interface unterwegs verloren, weiter mit der\n"
    "     Simulation (vor 0 und 3)\n"
    "  130 mit Strg+C beendet (ebenso SIGTERM und SIGHUP, etwa ein geschlossenes Terminal):\n"
    "     --run setzt die Ausgänge zuvor auf 0, --record schreibt alle Messwerte bis dahin\n";

} // namespace

int main(int argc, char** argv) {
    const bool windowOption = argc >= 2 && std::strcmp(argv[1], "--zoom") == 0;
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-' && !windowOption) {
        const std::string command = argv[1];
        const cli::Arguments rest(argv + 2, argv + argc);
        if (command == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (command == "--version") {
            std::puts("Trovela 1.8 (beta)");
            return 0;
        }
        if (command == "--list-ports") return cli::ListPortsCommand(rest);
        if (command == "--connect") return cli::ConnectCommand(rest);
        if (command == "--run") return cli::RunCommand(rest);
        if (command == "--upload") return cli::UploadCommand(rest);
        if (command == "--record") return cli::RecordCommand(rest);
        std::fprintf(stderr, "Unbekannter Befehl: %s\n\n%s", argv[1], kHelp);
        return 2;
    }
    return app::WindowCommand(argc, argv);
}
