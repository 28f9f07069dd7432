#pragma once

// Puts what the engine and the game keep for the whole process back where every test starts:
// the shipped assets (wherever the program runs from), the configuration not yet read, a fixed
// random seed, no stored settings or save open, the device's own clock, ad networks and
// analytics as at a fresh install, no templates registered, default screen, input, light and
// host. The test program runs it before and after every test, so each test sees the same start
// whatever ran before it.
void ResetGlobalState();
