// The JSON-shaped dictionary on a map-sized document: our SAX-built reader and our writer against
// nlohmann-json's own document parse of the same text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
// A city map in the shape the game stores: "Cells" keyed "x_y", each with numbers of every kind,
// texts, lanes and a list of small asset records. About 2 MB of compact text.
JsonDict MakeMap() {
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> assetCount(2, 6);
    const char* kinds[] = {"residential", "commercial", "industrial", "park", "road"};
    const char* assets[] = {"tree_03", "hydrant", "bench_long", "lamp_post", "car_parked_02", "bin"};

    constexpr int side = 64;
    JsonDict cells;
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            JsonList lanes;
            for (int i = 0; i < 4; ++i) lanes.Add(unit(random) < 0.5f ? 0 : 1);
            JsonList props;
            for (int i = assetCount(random); i > 0; --i) {
                props.Add(JsonDict{{"Id", assets[random() % 6]},
                                   {"Pos", JsonList{unit(random) * 40.0f, 0.0f, unit(random) * 40.0f}},
                                   {"Rot", static_cast<int>(random() % 4) * 90},
                                   {"Scale", 0.8f + unit(random) * 0.4f}});
            }
            std::string name = "Block ";
            name.append(std::to_string(x)).append("-").append(std::to_string(y));
            std::string key = std::to_string(x);
            key.append("_").append(std::to_string(y));
            cells.Set(std::move(key), JsonDict{{"X", x},
                                               {"Y", y},
                                               {"Height", unit(random) * 60.0f},
                                               {"Density", static_cast<double>(unit(random)) / 3.0},
                                               {"Seed", static_cast<std::int64_t>(random()) * 1000003},
                                               {"Kind", kinds[random() % 5]},
                                               {"Name", name},
                                               {"Burning", unit(random) < 0.05f},
                                               {"Lanes", lanes},
                                               {"Assets", props}});
        }
    }
    return JsonDict{{"Version", 3}, {"City", "Hydrant Bay"}, {"Cells", cells}};
}

const std::string& MapText() {
    static const std::string text = JsonWriter::Write(MakeMap());
    return text;
}

void BM_JsonReaderParse(benchmark::State& state) {
    const std::string& text = MapText();
    for (auto _ : state) {
        std::optional<JsonValue> value = JsonReader::Parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_JsonReaderParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannDomParse(benchmark::State& state) {
    const std::string& text = MapText();
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannDomParse)->Unit(benchmark::kMillisecond);

void BM_JsonWriterWrite(benchmark::State& state) {
    const std::string& text = MapText();
    const JsonValue value = *JsonReader::Parse(text);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = JsonWriter::Write(value);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonWriterWrite)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::json value = nlohmann::json::parse(MapText());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = value.dump();
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

// Every cell looked up by its key, as the world manager does when streaming.
void BM_CellLookup(benchmark::State& state) {
    const JsonDict cells = JsonReader::ParseDict(MapText())->Get("Cells").AsDict();
    const std::vector<std::string> keys = cells.Keys();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& key : keys) sum += cells.Find(key)->AsDict().Find("X")->AsLong();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}
BENCHMARK(BM_CellLookup)->Unit(benchmark::kMicrosecond);
}  // namespace
