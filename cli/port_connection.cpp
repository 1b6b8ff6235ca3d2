/*
 * Runs the shared connect procedure, then swaps its message in two outcomes for one that suits a
 * command line; the other fields of the result pass through unchanged.
 */
#include "port_connection.h"

#include "device/serial_port.h"

namespace cli {

device::ConnectResult ConnectPort(const std::string& given, bool ctrl,
                                  const std::function<void(const std::string&)>& show) {
    device::ConnectResult result = device::ConnectProcedure(given, ctrl, show);
    const std::string port = device::PortNameUnderDev(given);
    // Tested first, so unasked data decides the text.
    if (result.talksUnasked)
        result.message = device::UnaskedDataText(port, true);
    else if (result.unanswered)
        result.message = " Keine Verbindung: an " + port +
                         " antwortet kein Interface. Ist die Trovela-Firmware aufgespielt? " +
                         device::SetupHint(port, true);
    return result;
}

} // namespace cli
