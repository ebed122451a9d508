#pragma once
// What reading a file found worth telling without failing (a colour profile fxhost does not apply, a
// movie's rotation): kept here as the files are read, on any thread, and printed by the command as
// notes once it has read the first pictures. Each note is kept once, however many times it is made.

#include <string>
#include <vector>

namespace fxhost {

void AddFileNote(std::string note);

// The notes made since the last call, in the order first made.
std::vector<std::string> TakeFileNotes();

}  // namespace fxhost
