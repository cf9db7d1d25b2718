// The services every screen uses, built the way a scene author would place them: the sound
// controller with its channels, the screen fader's layer and the toaster's toast and dialog
// panels. Every scene builder calls BuildSharedServices(); the first copies survive scene loads
// and the copies later scenes build remove themselves.
#pragma once

namespace content {

void BuildSharedServices();

}  // namespace content
