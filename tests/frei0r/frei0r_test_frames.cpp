// Frames for the frei0r host tests, written without any of the programs under test:
//   frei0r_test_frames picture W H SEED OUT.png OUT.rgba   a picture with every kind of alpha, as PNG and raw
//   RGBA frei0r_test_frames jpeg W H SEED OUT.jpg                 an opaque picture as a JPEG
//   frei0r_test_frames rgba IN.raw OUT.rgba                  fxhost's raw 8-bit frame (A, R, G, B) as R, G,
//   B, A
// Exit status 0 when every byte was written, 1 with one line otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "frei0r_test_frames: %s\n", message.c_str());
  std::exit(1);
}

// RGBA bytes of a W x H picture: colour ramps that differ in every tile, and alpha that is opaque in
// most places, zero in a band (with colour left in it), and part-transparent in gradients.
std::vector<unsigned char> Picture(int width, int height, int seed) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1) + seed * 37);
      p[1] = static_cast<unsigned char>(y * 255 / (height > 1 ? height - 1 : 1) + seed * 71);
      p[2] = static_cast<unsigned char>((x * 13 + y * 29 + seed * 101) ^ (x * y));
      const int band = (x + 2 * y + seed) % 23;
      p[3] = band < 3 ? 0 : (band < 9 ? static_cast<unsigned char>(band * 28 + x % 7) : 255);
    }
  }
  return rgba;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path);
}

void WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    Fail("cannot write " + path + ": " + image.message);
  }
}

void WriteJpeg(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) Fail("cannot write " + path);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // errors end the program: fine for a test tool
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<unsigned char*>(&rgba[static_cast<std::size_t>(info.next_scanline) * width * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  if (std::fclose(file) != 0) Fail("cannot write " + path);
}

int Number(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 100000) Fail(std::string("not a size or seed: ") + text);
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "picture" && argc == 7) {
    const int width = Number(argv[2]), height = Number(argv[3]);
    const std::vector<unsigned char> rgba = Picture(width, height, Number(argv[4]));
    WritePng(argv[5], width, height, rgba);
    WriteFile(argv[6], rgba);
  } else if (command == "jpeg" && argc == 6) {
    const int width = Number(argv[2]), height = Number(argv[3]);
    std::vector<unsigned char> rgba = Picture(width, height, Number(argv[4]));
    WriteJpeg(argv[5], width, height, rgba);
  } else if (command == "rgba" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || size % 4 != 0) Fail(std::string("cannot read whole pixels from ") + argv[2]);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) Fail(std::string("cannot read ") + argv[2]);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      const unsigned char a = bytes[i];
      bytes[i] = bytes[i + 1];
      bytes[i + 1] = bytes[i + 2];
      bytes[i + 2] = bytes[i + 3];
      bytes[i + 3] = a;
    }
    WriteFile(argv[3], bytes);
  } else {
    Fail("usage: picture W H SEED OUT.png OUT.rgba | jpeg W H SEED OUT.jpg | rgba IN.raw OUT.rgba");
  }
  return 0;
}
