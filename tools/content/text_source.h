// The written sources of the data files: stage descriptions, the shooting
// stage's waves and the dialogue scripts, kept as text in the source tree
// (tools/stages, tools/scripts) and turned into the game's files here.
#pragma once

#include <string>

namespace content {

// The tools/ folder of the source tree the generator was built from.
std::string ContentSourceDir();
// A file under that folder, whole; throws when it cannot be read.
std::string ReadSourceFile(const std::string& relative);
// UTF-8 to code page 932, the game's text encoding. Throws, naming `where`
// and the character, when a character has no code in that code page.
std::string ToCp932(const std::string& utf8, const std::string& where);

}  // namespace content
