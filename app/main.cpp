// trovela: the window by default, or one of the headless commands.
#include "cli_commands.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kHelp =
    "Aufruf:\n"
    "  trovela [PROGRAMM.tvp]          Fenster öffnen, optional mit einem Programm\n"
    "  trovela --run DATEI.tvp [--delay MS] [--virtual-clock] [--max-steps N] [--port NAME]\n"
    "                                  Programm ohne Fenster ausführen\n"
    "  trovela --list-ports            serielle Schnittstellen auflisten\n"
    "  trovela --connect PORT [--ctrl] mit dem Interface an PORT verbinden\n"
    "  trovela --upload PORT [--yes]   Interface-Firmware auf einen Arduino Uno laden\n"
    "  trovela --version               Version ausgeben\n"
    "  trovela --help                  diese Hilfe\n"
    "\n"
    "Exit-Codes:\n"
    "  0  erfolgreich (verbunden, Programm beendet, Upload gelungen)\n"
    "  1  nicht verbunden, Upload gescheitert, --run: Programm abgebrochen\n"
    "  2  falscher Aufruf, Datei nicht lesbar oder kein Programm\n"
    "  3  --run: Schrittgrenze erreicht\n"
    "  4  --run: Verbindung zum Interface unterwegs verloren (vor 0 und 3)\n"
    "  130 --run: mit Strg+C beendet (Ausgänge zuvor auf 0)\n";

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-') {
        const std::string command = argv[1];
        const app::Arguments rest(argv + 2, argv + argc);
        if (command == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (command == "--version") {
            std::puts("Trovela 1.8 (beta)");
            return 0;
        }
        if (command == "--list-ports") return app::ListPortsCommand(rest);
        if (command == "--connect") return app::ConnectCommand(rest);
        if (command == "--run") return app::RunCommand(rest);
        if (command == "--upload") return app::UploadCommand(rest);
        std::fprintf(stderr, "Unbekannter Befehl: %s\n\n%s", argv[1], kHelp);
        return 2;
    }
    return app::WindowCommand(argc, argv);
}
