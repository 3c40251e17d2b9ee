#include "content/text_source.h"

#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

std::string ContentSourceDir() { return PELUNE_CONTENT_SOURCES; }

std::string ReadSourceFile(const std::string& relative) {
  const std::string path = ContentSourceDir() + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ToCp932(const std::string& utf8, const std::string& where) {
  // Only a converter that knows the Windows code page will do: plain
  // Shift_JIS maps the wave dash and a few symbols differently.
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  const int error = errno;
  iconv_close(cd);
  if (result == static_cast<size_t>(-1)) {
    // Name the character: up to four bytes of UTF-8 from where it stopped.
    size_t at = static_cast<size_t>(in - utf8.data());
    std::string bad = utf8.substr(at, 4);
    size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(bad[0]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    bad = bad.substr(0, length);
    throw std::runtime_error(where + ": \"" + bad + "\" has no code in CP932" +
                             (error == EILSEQ ? "" : " (the text is cut off)"));
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace content
