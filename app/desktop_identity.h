#pragma once
// How the desktop recognises the running program: its icon and its desktop entry.

namespace app {

// The id shared by the desktop entry, the MIME package, the icon and the AppStream metadata.
inline constexpr const char* kApplicationId = "org.trovela.Trovela";

// Names the desktop entry, so that task bars and Wayland compositors match the window to the
// launcher. Wayland reads it when a window is made: it must come before the first show.
void SetDesktopFileName();

// Gives every window the application icon, all sizes from the resources. Decoding them is a
// noticeable part of the start, so the window sets it after its first paint.
void SetApplicationIcon();

// Both of the above. Needs the QGuiApplication.
void SetDesktopIdentity();

} // namespace app
