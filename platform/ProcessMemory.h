// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

// Called first thing by a program that opens leagues: blocks freed while a league is read (archive members,
// file buffers) are kept for the next ones instead of being handed back to the system and mapped afresh,
// each page faulted in and zero-filled again; the heap's first 16 MiB ask for 2 MiB pages. Memory is still
// returned once much of it lies free.
void keepFreedMemoryForReuse();

} // namespace quil
