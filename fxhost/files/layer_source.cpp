/*
 * Parses a layer's text into a LayerSource. The text can be the test card with an optional size, a
 * movie, a single file, or a frame-pattern sequence, each with an optional "@+N"/"@-N" frame
 * offset. The other functions take a render frame through FileFrameFor (the offset) and
 * LayerFileFor (the path). CheckLayerFiles checks that every file exists before a render, and
 * LoadLayer reads or draws one picture. Movies are only recognised here; their frames come from
 * MovieReader, not LoadLayer.
 */
#include "fxhost/files/layer_source.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/files/test_card.h"
#include "fxhost/frames/frame_ranges.h"
#include "host/world_convert.h"

namespace fxhost {
namespace {

constexpr std::string_view kTestCard = "testcard";

// The error_code form turns an unreadable path into "absent" instead of throwing.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The offset at the end of `text` ("@+N", "@-N"): where it starts, or npos when there is none.
std::size_t OffsetStart(std::string_view text) {
  // The last '@' is taken, so an earlier '@' in a name does no harm. For example, "shot.mov@+12"
  // gives 8. A sign with no digits after it, as in "a@+", is rejected by the size test.
  const auto at = text.rfind('@');
  if (at == std::string_view::npos || at + 2 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-'))
    return std::string_view::npos;
  for (std::size_t i = at + 2; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::string_view::npos;
  }
  return at;
}

}  // namespace

LayerSource ParseLayerSource(std::string_view text, ImageSize card_size, const std::filesystem::path& base) {
  LayerSource source;
  if (text.empty()) return source;
  // Matches "testcard" or "testcard:WxH". Indexing at the prefix's length is in bounds, because a
  // text equal to the prefix is caught by the first test.
  if (text == kTestCard || (text.starts_with(kTestCard) && text[kTestCard.size()] == ':')) {
    source.kind = LayerSource::Kind::kTestCard;
    // A bare "testcard" takes card_size.
    source.size = text == kTestCard ? card_size : ParseImageSize(text.substr(kTestCard.size() + 1));
    return source;
  }
  source.text = std::string(text);
  // Relative names are joined to base; absolute names, and any name when base is empty, are left
  // as they are.
  auto resolved = [&base](std::string_view name) {
    const std::filesystem::path path(name);
    return (base.empty() || path.is_absolute() ? path : base / path).string();
  };
  std::string_view name = text;
  // The suffix is treated as an offset only when the whole text names no existing file, so a file
  // that really is named "a@+1" is read as it stands.
  if (const auto at = OffsetStart(text); at != std::string_view::npos && !Exists(resolved(text))) {
    // The '+' is skipped because from_chars does not accept a leading plus; '-' is kept, so "@-3"
    // parses as -3.
    const std::string_view number = text.substr(at + (text[at + 1] == '+' ? 2 : 1));
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), source.offset);
    // Only digits follow the sign, so the failure that can occur here is a value too large for the
    // offset.
    if (ec != std::errc()) throw InputError("\"" + source.text + "\": the frame offset is too large");
    name = text.substr(0, at);
  }
  source.path = resolved(name);
  source.kind = IsMovieFile(source.path) ? LayerSource::Kind::kMovie : LayerSource::Kind::kFile;
  if (!Exists(source.path)) {
    // A missing name that parses as a frame pattern becomes a sequence. Otherwise it stays a file
    // or movie, and CheckLayerFiles reports it missing.
    if (auto pattern = ParseFramePattern(source.path)) {
      source.kind = LayerSource::Kind::kSequence;
      source.sequence = std::move(*pattern);
    }
  }
  return source;
}

std::string LayerSourceText(const LayerSource& source) {
  if (source.kind == LayerSource::Kind::kNone) return {};
  if (source.kind == LayerSource::Kind::kTestCard) {
    return std::string(kTestCard) + ":" + std::to_string(source.size.width) + "x" +
           std::to_string(source.size.height);
  }
  // text is the layer as it was written, offset included. path serves sources that were built with
  // no text.
  return source.text.empty() ? source.path : source.text;
}

int FileFrameFor(const LayerSource& source, int frame) {
  // The sum is taken in long long and checked against the int range before it is narrowed.
  const long long file_frame = static_cast<long long>(frame) + source.offset;
  if (file_frame < std::numeric_limits<int>::min() || file_frame > std::numeric_limits<int>::max())
    throw InputError("\"" + LayerSourceText(source) + "\": frame " + std::to_string(frame) +
                     " with the offset is beyond the range of frame numbers");
  return static_cast<int>(file_frame);
}

std::filesystem::path LayerFileFor(const LayerSource& source, int frame) {
  switch (source.kind) {
    case LayerSource::Kind::kFile:
    case LayerSource::Kind::kMovie:
      return source.path;
    case LayerSource::Kind::kSequence:
      // Each frame expands the pattern at its file frame, with the offset applied. Other kinds of
      // source have no file.
      return ExpandFramePattern(source.sequence, FileFrameFor(source, frame));
    default:
      return {};
  }
}

std::vector<std::filesystem::path> CheckLayerFiles(const LayerSource& source, std::span<const int> frames,
                                                   std::string_view what) {
  std::vector<std::filesystem::path> files;
  // Files and movies are checked once, sequences once per render frame, and the test card not at
  // all.
  if (source.kind == LayerSource::Kind::kFile || source.kind == LayerSource::Kind::kMovie) {
    files.push_back(source.path);
  } else if (source.kind == LayerSource::Kind::kSequence) {
    for (int frame : frames) files.push_back(LayerFileFor(source, frame));
  }
  for (const auto& file : files) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) continue;
    const bool missing = !std::filesystem::exists(file, error);
    std::string message =
        std::string(what) + ": \"" + file.string() + "\" " + (missing ? "does not exist" : "is not a file");
    // For a missing sequence frame, the message adds which frames exist and how "@+N" shifts the
    // reading.
    if (missing && source.kind == LayerSource::Kind::kSequence) {
      const std::vector<int> existing = ExistingFrames(source.sequence);
      message += existing.empty() ? " (no frame of the sequence exists)"
                                  : " (the sequence has frames " + FrameRangesText(existing) +
                                        "; \"@+N\" after the name reads frame F + N at frame F)";
    }
    throw InputError(message);
  }
  return files;
}

host::WorldBuffer LoadLayer(const LayerSource& source, int frame, std::optional<host::PixelDepth> depth,
                            std::uint64_t max_bytes, std::string* colour_space) {
  switch (source.kind) {
    case LayerSource::Kind::kNone:
    case LayerSource::Kind::kMovie:
      // Movie frames come from MovieReader, never from here.
      throw InputError("no picture file to load");
    case LayerSource::Kind::kTestCard: {
      const host::PixelDepth card_depth = depth.value_or(host::PixelDepth::k8Bit);
      // The card's size at the requested depth is checked against max_bytes before it is drawn.
      CheckMemory(PictureBytes(source.size.width, source.size.height, card_depth), max_bytes,
                  "the test card " + LayerSourceText(source));
      if (colour_space) *colour_space = kSrgb;
      return MakeTestCard(source.size, card_depth);
    }
    default: {
      host::WorldBuffer world = ReadImageFile(LayerFileFor(source, frame), max_bytes, colour_space);
      // The picture is converted only when a depth was requested and differs from the file's;
      // otherwise it is returned in the file's own depth.
      return depth && *depth != world.depth() ? host::convert_world(world, *depth) : std::move(world);
    }
  }
}

}  // namespace fxhost
