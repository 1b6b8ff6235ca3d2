#pragma once
// How the desktop recognises the running program: its icon and its desktop entry.

namespace app {

// The id shared by the desktop entry, the MIME package, the icon and the AppStream metadata.
inline constexpr const char* kApplicationId = "org.trovela.Trovela";

// Gives every window the application icon (all sizes from the resources) and names the desktop
// entry, so that task bars and Wayland compositors match the window to the launcher.
// Needs the QGuiApplication.
void SetDesktopIdentity();

} // namespace app
