// The JSON reader and writer on the game's own content (the city map, its harbour sub-level, the
// catalogue and the settings), each beside the document parsers of RapidJSON, simdjson and
// nlohmann-json on the same text. Every case runs repeatedly and reports its median and its worst
// repetition. Without the content the program stops with an error: generated data would measure
// something else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>

#include "bench/BenchSupport.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
// Each case is run this many times; the median and the worst are taken over these repetitions, not
// over single iterations.
constexpr int kRepetitions = 15;

struct Input {
    const char* name;
    const char* path;  // under the content folder
    // Empty until ReadInputs fills it, so nothing may be registered from it earlier.
    std::string text;
};

// One list for the whole program, handed out by reference so that ReadInputs can fill the texts in
// place. The city must stay first: main takes the front entry for the writer and lookup cases.
std::vector<Input>& Inputs() {
    static std::vector<Input> inputs{{"city", "maps/VXCity.json", {}},
                                     {"harbour", "maps/VXCityHarbour.json", {}},
                                     {"catalogue", "gamedata/Catalogue.json", {}},
                                     {"settings", "settings.json", {}}};
    return inputs;
}

// All or nothing: the first input that fails ends the run. The trial parse here is what lets
// OurWriter and CellLookup dereference their parse results without a test.
bool ReadInputs() {
    for (Input& input : Inputs()) {
        const std::filesystem::path path = Content() / input.path;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that does not open leaves the stream failed. An empty one sets the fail bit on
        // the output stream instead, so emptiness is tested on its own.
        if (!in || text.str().empty() || !JsonReader::Parse(text.str())) {
            std::fprintf(stderr, "bench_json: cannot read %s as JSON (set HYDRANT_CONTENT to the content folder)\n",
                         path.string().c_str());
            return false;
        }
        input.text = text.str();
    }
    return true;
}

// Call after the timing loop, when the iteration count is final: 1000 iterations over a 2,000 byte
// text count as 2,000,000 bytes.
void Bytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Ours(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // The value is made and destroyed inside the loop, so the time includes freeing the tree.
        std::optional<JsonValue> value = JsonReader::Parse(text);
        benchmark::DoNotOptimize(value);
    }
    Bytes(state, text);
}

void RapidJsonDom(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // A new document each time, so its allocations and their release are timed too. Parse with
        // a length reads the text without changing it, which keeps it good for the next iteration.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) state.SkipWithError("RapidJSON refuses the text");
        benchmark::DoNotOptimize(document);
    }
    Bytes(state, text);
}

// simdjson wants padding after the text; the copy is made once, as a caller that keeps its
// buffers padded would.
void SimdjsonDom(benchmark::State& state, const std::string& text) {
    const simdjson::padded_string padded(text);
    // Kept across iterations, so its buffers are reused. The root element points into the parser
    // and holds only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refuses the text");
        benchmark::DoNotOptimize(root);
    }
    Bytes(state, text);
}

void NlohmannDom(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        // Refused text throws here, so there is no status to test.
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    Bytes(state, text);
}

void OurWriter(benchmark::State& state, const std::string& text) {
    const JsonValue value = *JsonReader::Parse(text);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = JsonWriter::Write(value);
        // The rate counts bytes written, not read: the output's length can differ from the file's,
        // for example in white space.
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void NlohmannDump(benchmark::State& state, const std::string& text) {
    const nlohmann::json value = nlohmann::json::parse(text);
    std::size_t size = 0;
    for (auto _ : state) {
        // Without an indent argument dump writes the compact form.
        std::string out = value.dump();
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Every cell of the city map looked up by its key, as the world manager does when streaming.
void CellLookup(benchmark::State& state, const std::string& text) {
    const JsonDict cells = JsonReader::ParseDict(text)->Get("Cells").AsDict();
    // With no cells the loop would time nothing, so the case stops with an error.
    if (cells.empty()) {
        state.SkipWithError("the city map has no \"Cells\"");
        return;
    }
    const std::vector<std::string> keys = cells.Keys();
    for (auto _ : state) {
        std::size_t found = 0;
        // The keys come from the same dictionary, so this times hits, not misses. The sum gives
        // the lookups a result that must be kept.
        for (const std::string& key : keys) found += cells.Find(key) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    // One item is one lookup: 300 keys over 1000 iterations give 300,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}

void Register(const std::string& name, void (*run)(benchmark::State&, const std::string&), const std::string& text,
              benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name.c_str(), run, text)
        ->Unit(unit)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("worst", Worst);
}
}  // namespace

int main(int argc, char** argv) {
    // Comes before any registration, since the cases are given the texts read here.
    if (!ReadInputs()) return 1;
    for (const Input& input : Inputs()) {
        const std::string at = std::string("/") + input.name;
        Register("Parse_JsonReader" + at, Ours, input.text, benchmark::kMicrosecond);
        Register("Parse_RapidJsonDom" + at, RapidJsonDom, input.text, benchmark::kMicrosecond);
        Register("Parse_SimdjsonDom" + at, SimdjsonDom, input.text, benchmark::kMicrosecond);
        Register("Parse_NlohmannDom" + at, NlohmannDom, input.text, benchmark::kMicrosecond);
    }
    const std::string& city = Inputs().front().text;
    Register("Write_JsonWriter/city", OurWriter, city, benchmark::kMicrosecond);
    Register("Write_NlohmannDump/city", NlohmannDump, city, benchmark::kMicrosecond);
    Register("CellLookup/city", CellLookup, city, benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistyped argument and
    // ends the program before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
