#pragma once

namespace hl {

/// Gives the heap's free pages back to the system, so that what a screen or a dialog used while open no
/// longer counts to the program once it is left (glibc keeps freed memory for reuse otherwise; where the
/// allocator returns it by itself, this does nothing).
void returnFreedMemory();

/// Keeps large blocks (a dial's picture, its coverage) in mappings of their own, returned to the system when
/// freed. Called once at start, before the first of them is made.
void keepLargeBlocksApart();

/// returnFreedMemory half a second from now, once what was just left has been deleted and its fade has
/// ended; the calls of that half second make one.
void returnFreedMemorySoon();

} // namespace hl
