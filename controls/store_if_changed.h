#pragma once

namespace controls {

// Every property setter of the controls ignores a write of the value already stored, so that
// callers polling at a high rate cause no redraw; this is that comparison.
template <typename T>
bool StoreIfChanged(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace controls
