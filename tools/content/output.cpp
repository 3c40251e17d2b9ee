/*
 * Encodes pictures, sound and text and writes them below one root folder, refusing to write the
 * same path twice. The writer methods all go through Prepare, which makes the parent folder,
 * records the relative path under the mutex and returns the full name; encoding and disk writes
 * then happen outside the lock, so threads can work side by side. PNG and JPEG go straight from
 * the canvas to the file, the other formats are built in memory and handed to WriteFile. EncodeOgg
 * touches no Output state, so its bytes can be made separately and passed to OggBytes later.
 */
#include "content/output.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace content {

namespace {

// A fixed stream serial number: Ogg writers usually pick a random one, which
// would make every run's music files differ.
constexpr int kOggSerial = 0x70656c75;

void Put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Clamping first keeps an overshoot from wrapping to the opposite sign. Full scale is 32767 both
// ways, so -1.0 gives -32767 and -32768 is never produced.
int16_t ToPcm(float v) {
  float c = std::clamp(v, -1.0f, 1.0f);
  return int16_t(std::lrint(c * 32767.0f));
}

void WriteFile(const std::string& full, const std::string& bytes) {
  std::ofstream f(full, std::ios::binary);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!f) throw std::runtime_error("cannot write " + full);
}

}  // namespace

std::string Output::Prepare(const std::string& path) {
  std::filesystem::path full = std::filesystem::path(root_) / path;
  std::filesystem::create_directories(full.parent_path());
  std::lock_guard<std::mutex> lock(mutex_);
  // Compares the path exactly as the caller spelled it and records it before the file exists, so
  // of two threads asking for one name the second gets the exception.
  if (!written_.insert(path).second) throw std::runtime_error("written twice: " + path);
  return full.string();
}

std::set<std::string> Output::Written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

void Output::Png(const std::string& path, const Canvas& canvas) {
  std::string full = Prepare(path);
  cairo_surface_flush(canvas.surface());
  if (cairo_surface_write_to_png(canvas.surface(), full.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + full);
  }
}

void Output::Jpeg(const std::string& path, const Canvas& canvas, int quality) {
  std::string full = Prepare(path);
  cairo_surface_flush(canvas.surface());
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  int stride = cairo_image_surface_get_stride(canvas.surface());
  int w = canvas.width(), h = canvas.height();

  FILE* file = std::fopen(full.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + full);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(w) * 3);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the source
  // row. The stride is in bytes, so it is added before the cast to pixels.
  while (cinfo.next_scanline < cinfo.image_height) {
    // Cairo keeps premultiplied native-endian ARGB: premultiplied colour is
    // exactly the picture laid over black.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      row[size_t(x) * 3 + 0] = (src[x] >> 16) & 0xff;
      row[size_t(x) * 3 + 1] = (src[x] >> 8) & 0xff;
      row[size_t(x) * 3 + 2] = src[x] & 0xff;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

void Output::Wav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::string full = Prepare(path);
  std::string out;
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. A hundred samples give 200 data bytes, a size field of 236 and a file of
  // 244 bytes.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(rate));
  Put32(out, uint32_t(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) Put16(out, uint16_t(ToPcm(s)));
  WriteFile(full, out);
}

void Output::Text(const std::string& path, const std::string& bytes) {
  WriteFile(Prepare(path), bytes);
}

void Output::Ogg(const std::string& path, const StereoBuffer& audio, float quality) {
  std::string full = Prepare(path);
  // The title tag is the file name without folder or extension, so renaming a track changes its
  // bytes.
  WriteFile(full, EncodeOgg(std::filesystem::path(path).stem().string(), audio, quality));
}

void Output::OggBytes(const std::string& path, const std::string& bytes) {
  WriteFile(Prepare(path), bytes);
}

std::string EncodeOgg(const std::string& title, const StereoBuffer& audio, float quality) {
  // A right channel that is not empty must be at least as long as the left, because left alone
  // sets the sample count below.
  const int channels = audio.right.empty() ? 1 : 2;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, audio.rate, quality) != 0) {
    throw std::runtime_error("vorbis encoder refused its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);

  std::string bytes;
  auto flushPages = [&](bool force) {
    ogg_page og;
    // Pageout yields a page once enough data has gathered, while flush also forces out a partial
    // one. The page points into the stream's own buffers, so it is copied before the next call.
    while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      bytes.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
      bytes.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    }
  };

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  // Forcing the page out here makes the audio start on a fresh page, as Vorbis in Ogg requires.
  flushPages(true);

  const size_t total = audio.left.size();
  const size_t chunk = 4096;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        flushPages(false);
      }
    }
  };
  for (size_t pos = 0; pos < total; pos += chunk) {
    // The last chunk may be shorter: 10000 samples go in as 4096, 4096 and 1808.
    size_t n = std::min(chunk, total - pos);
    float** buffer = vorbis_analysis_buffer(&vd, int(n));
    std::copy(audio.left.begin() + long(pos), audio.left.begin() + long(pos + n), buffer[0]);
    if (channels == 2) {
      std::copy(audio.right.begin() + long(pos), audio.right.begin() + long(pos + n), buffer[1]);
    }
    vorbis_analysis_wrote(&vd, int(n));
    drain();
  }
  // Zero samples tells the encoder that the input has ended, so the drain after it gets the
  // remaining blocks and the end-of-stream mark.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  flushPages(true);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return bytes;
}

}  // namespace content
