/*
 * Maps an error number to a fixed German phrase in one switch, and prefixes a path where a whole
 * message is needed. It keeps no state and does not read errno itself, so the caller must save the
 * number before another call overwrites it.
 */
#include "file_error_text.h"

#include <cerrno>

namespace device {

std::string FileErrorText(int errnum) {
    switch (errnum) {
    // Errno values are positive on Linux, so -1 shares the switch without hiding a system error.
    case kNotAnOrdinaryFile:
        return kNotAnOrdinaryFileText;
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case ENOENT:
        return "nicht vorhanden";
    case ENOSPC:
        return "Datenträger voll";
    case EDQUOT:
        return "Speicherplatz-Kontingent erschöpft";
    case EROFS:
        return "schreibgeschützt (Datenträger nur lesbar)";
    case EISDIR:
        return "ist ein Ordner";
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case ENAMETOOLONG:
        return "Name zu lang";
    case EEXIST:
        return "schon vorhanden";
    case ENOTEMPTY:
        return "Ordner ist nicht leer";
    case EFBIG:
        return "Datei zu groß";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case EBUSY:
    case ETXTBSY:
        return "wird gerade benutzt";
    case ENXIO:
    case ENODEV:
        return "Gerät nicht vorhanden";
    case EPIPE:
        return "niemand liest mehr mit";
    // EWOULDBLOCK has the same value on Linux; giving it its own case would be a duplicate label
    // and not compile.
    case EAGAIN:
        return "im Moment nicht möglich";
    case EXDEV:
        return "liegt auf einem anderen Datenträger";
    case ENOMEM:
        return "nicht genug Arbeitsspeicher";
    case EINTR:
        return "unterbrochen";
    case EINVAL:
        return "ungültiger Zugriff";
    case ENOTSUP:
        return "wird nicht unterstützt";
    case ESTALE:
        return "Netzwerkdatei nicht mehr gültig";
    case ETIMEDOUT:
        return "Zeitüberschreitung";
    default:
        // Zero also ends here, as "Dateifehler Nr. 0": there is no text for success.
        return "Dateifehler Nr. " + std::to_string(errnum);
    }
}

std::string FileErrorMessage(const std::string& path, int errnum) {
    // ENOENT for "a.txt" gives "a.txt: nicht vorhanden"; an empty path still leaves the colon in
    // front.
    return path + ": " + FileErrorText(errnum);
}

} // namespace device
