// What each of the programs does first, before anything opens a file or writes a line: the
// process is made safe against two states its parent may leave it in.
#pragma once

namespace plat {

// Standard input, output or error closed at start: the next file or connection opened would
// take that number, and every message meant for standard error would go into it (the X
// connection, a kept file). Each one closed is opened on /dev/null, so a message is said to
// nothing instead.
//
// A file-size limit (ulimit -f) ends a process with SIGXFSZ at the first write past it; with
// the signal ignored, the write fails with EFBIG like a full disk, which every writer handles.
void PrepareProcess();

// Only the second: for the headless runner, whose standard streams are its input and output,
// and a closed one an I/O failure it reports.
void IgnoreFileSizeSignal();

}  // namespace plat
