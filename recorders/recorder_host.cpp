/*
 * Supplies the text before a live value, empty rather than null where there is none, so LiveText
 * can join it unchecked.
 */
#include "recorder_host.h"

namespace recorders {

const char* LiveLabelPrefix(LiveLabel label) {
    switch (label) {
    case LiveLabel::A:
        return "A: ";
    case LiveLabel::B:
        return "B: ";
    case LiveLabel::Result:
        return "R: ";
    default:
        return "";
    }
}

} // namespace recorders
