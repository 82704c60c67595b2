#pragma once
// Requests to the window manager that Qt has no call for.

namespace tav::qt {

// Asks the window manager to stop showing the desktop (_NET_SHOWING_DESKTOP), so that the
// windows it took off the screen come back. Nothing happens on a platform other than X11.
void stopShowingDesktop();

}  // namespace tav::qt
