/*
 * Builds the render's layers and settles their colour. OpenRenderLayers makes one RenderLayer for
 * the input at index 0 (from --layer, else a testcard) and one for each layer parameter that was
 * given a layer. ReadRenderLayers then opens each layer's pictures, copies its colour space, tags
 * and primaries, and applies --input-space on top. WorkingSpace, RenderDepth and ChooseColour all
 * read the front layer, so they need the layers opened and read first. Still layers are converted
 * once by PrepareStillLayers; moving layers are converted frame by frame by MovingLayerWorld.
 */
#include "fxhost/commands/render_layers.h"

#include <algorithm>

#include "fxhost/core/frame_rows.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/core/text_compare.h"
#include "fxhost/files/colour.h"

namespace fxhost {
namespace {

// Applies each --input-space: "SPACE" to the input layer, "LAYER=SPACE" to a layer parameter's layer.
void ApplyInputSpaces(const Options& options, std::span<const ParamInfo> params,
                      std::span<RenderLayer> layers) {
  // Entries are applied in order, so a later entry for the same layer replaces an earlier one. The
  // split is at the first '=': "matte=Rec709" targets the layer parameter "matte", while a bare
  // "Rec709" keeps index 0, the input layer.
  for (const std::string& entry : options.input_spaces) {
    const auto equals = entry.find('=');
    PF_ParamIndex index = 0;
    std::string space = entry;
    if (equals != std::string::npos) {
      const ParamInfo& param = FindParam(params, entry.substr(0, equals));
      if (param.type != ParamType::kLayer)
        throw InputError("--input-space: " + param.name + " is not a layer");
      index = param.index;
      space = entry.substr(equals + 1);
    }
    bool found = false;
    for (RenderLayer& layer : layers) {
      // Only an opened layer carries a parameter's index, so a layer parameter that was given no
      // layer matches nothing here and the entry is refused below.
      if (layer.index != index) continue;
      layer.colour_space = CheckColourSpace(space, "--input-space");
      found = true;
    }
    if (!found) throw InputError("--input-space \"" + entry + "\": that layer parameter has no layer");
  }
}

}  // namespace

std::vector<RenderLayer> OpenRenderLayers(const Options& options, std::span<const ParamSetting> settings,
                                          std::span<const int> frames, std::size_t keep) {
  std::vector<RenderLayer> layers;
  // Every layer shares the same frame list and `keep` count; a --max-memory of 0 means the default
  // budget.
  auto open = [&](PF_ParamIndex index, std::string name, LayerSource source) {
    RenderLayer layer;
    layer.index = index;
    layer.name = std::move(name);
    layer.pictures =
        std::make_unique<LayerPictures>(std::move(source), frames, layer.name, keep,
                                        options.max_memory != 0 ? options.max_memory : DefaultMemoryBudget(),
                                        options.fps, options.layers_frame_for_frame);
    layers.push_back(std::move(layer));
  };
  // The input layer is always opened first, so it stays at the front of the vector, where
  // ChooseColour, RenderDepth and the plan look for it.
  open(0, "--layer", ParseLayerSource(options.layer.empty() ? "testcard" : options.layer, options.size));
  for (const ParamSetting& setting : settings) {
    // Layer parameters left at kind kNone get no RenderLayer, so they get no pictures and no
    // colour space.
    if (setting.type == ParamType::kLayer && setting.layer.kind != LayerSource::Kind::kNone)
      open(setting.index, setting.name, setting.layer);
  }
  return layers;
}

void ReadRenderLayers(const Options& options, std::span<const ParamInfo> params,
                      std::span<RenderLayer> layers) {
  for (RenderLayer& layer : layers) {
    // Open must come first: the colour space, tags and primaries are only known once the first
    // picture has been read.
    layer.pictures->Open();
    layer.colour_space = layer.pictures->colour_space();
    layer.colour_tags = layer.pictures->colour_tags();
    layer.primaries = layer.pictures->primaries();
  }
  // Runs after the files' own spaces are copied, so --input-space overrides what the files say.
  ApplyInputSpaces(options, params, layers);
}

std::string WorkingSpace(const Options& options, const RenderLayer& input) {
  return options.working_space.empty() ? input.colour_space
                                       : CheckColourSpace(options.working_space, "--working-space");
}

host::PixelDepth RenderDepth(const Options& options, const RenderLayer& input) {
  if (options.depth) return *options.depth;
  // The input's own depth is kept only when no conversion happens. For example, an 8-bit Rec709
  // input with a Rec709 working space renders in 8-bit, but with any other working space it
  // renders in float.
  return SameColourSpace(input.colour_space, WorkingSpace(options, input)) ? input.pictures->first().depth()
                                                                           : host::PixelDepth::kFloat;
}

RenderColour ChooseColour(const Options& options, std::span<const RenderLayer> layers,
                          const OutputSpec& output, host::PixelDepth depth) {
  RenderColour colour;
  colour.working = WorkingSpace(options, layers.front());
  if (output.kind == OutputKind::kImages && output.format == FileFormat::kRaw) {
    colour.output = colour.working;  // the exact bytes the checksum reads
  } else if (!options.output_space.empty()) {
    colour.output = CheckColourSpace(options.output_space, "--output-space");
  } else if (output.kind == OutputKind::kImages) {
    // Image files take the space that fits their format at the depth they are written in.
    colour.output = FormatColourSpace(output.format, FileDepth(output.format, depth));
  } else if (EqualNoCase(colour.working, kRec709)) {
    colour.output = colour.working;  // video read as video is written as it came
  } else {
    colour.output = std::string(kSrgb);  // movies; and nothing for null
  }
  // A null output is always set to the working space, whatever was chosen above, so it never
  // counts as converting.
  if (output.kind == OutputKind::kNull) colour.output = colour.working;
  colour.output_converts = !SameColourSpace(colour.working, colour.output);
  // Primaries are never converted: an output in the input movie's space holds the input's.
  const RenderLayer& input = layers.front();
  // Primaries are passed on only when neither the input nor the output is converted; otherwise
  // they stay "" and the output space's own primaries apply.
  if (!colour.output_converts && SameColourSpace(input.colour_space, colour.working))
    colour.output_primaries = input.primaries;
  colour.converts = colour.output_converts;
  // `converts` becomes true if the output or any single layer differs from the working space.
  for (const RenderLayer& layer : layers)
    colour.converts |= !SameColourSpace(layer.colour_space, colour.working);
  return colour;
}

void PrepareStillLayers(std::span<RenderLayer> layers, host::PixelDepth depth, const std::string& working) {
  for (RenderLayer& layer : layers) {
    // Each still is converted once, at the render depth, and kept in `still`, so frames never read
    // it again.
    if (layer.pictures->still())
      layer.still.emplace(ConvertColour(layer.pictures->Still(depth), layer.colour_space, working, depth));
  }
}

host::WorldBuffer MovingLayerWorld(const RenderLayer& layer, int frame, host::PixelDepth depth,
                                   const std::string& working) {
  return ConvertColour(layer.pictures->Picture(frame), layer.colour_space, working, depth);
}

std::string ColourNote(std::span<const RenderLayer> layers, const RenderColour& colour) {
  const bool tagged = std::any_of(layers.begin(), layers.end(),
                                  [](const RenderLayer& layer) { return !layer.colour_tags.empty(); });
  // With no conversion and no tags there is nothing to tell, so the note is empty.
  if (!colour.converts && !tagged) return {};
  std::string note = "colour:";
  for (const RenderLayer& layer : layers) {
    // Each layer adds " NAME SPACE," with its tags in brackets when it has any, so the list always
    // ends with a comma before " working space".
    note += " " + layer.name + " " + layer.colour_space +
            (layer.colour_tags.empty() ? "" : " (tagged " + layer.colour_tags + ")") + ",";
  }
  return note + " working space " + colour.working + ", output " + colour.output;
}

}  // namespace fxhost
