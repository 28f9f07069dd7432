#pragma once

// Whether the pointer may pick objects this frame, for both modes' pickers: the game must allow
// picks, and a press that began on the interface belongs to the interface, release included.
// `pressOverUI` is the picker's memory of where the current press began.
bool PointerMayPick(bool& pressOverUI);
