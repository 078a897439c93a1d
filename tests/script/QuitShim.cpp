// The quit test of the main loop, which waits inside the palette fades reach. The engine layer
// gets its own when the quit state moves down to it; until then the script tests stand it here.
// TODO(layers): delete once engine/ defines PeekQuit.
bool PeekQuit() { return false; }
