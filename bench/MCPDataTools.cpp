#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPTools.h"
#include "model/MockupDocument.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace tolvo {
namespace {

constexpr int fieldCount = 10;

// One "tools/call" line, as the assistant's client sends it.
std::string toolCall(const std::string& tool, JSONValue arguments)
{
    return JSONValue::object({
        { "jsonrpc", "2.0" },
        { "id", 1 },
        { "method", "tools/call" },
        { "params", JSONValue::object({ { "name", tool }, { "arguments", std::move(arguments) } }) },
    }).encodedData();
}

// Runs the line through the server to its reply, as the socket would.
bool handle(MCPServer& server, std::string line)
{
    std::optional<std::function<std::optional<std::string>()>> reply;
    server.handleLine(std::move(line)).start([&](auto result) { reply = std::move(result); });
    while (!reply)
        QCoreApplication::processEvents();
    const auto text = (*reply)();
    return text && text->find("\"isError\":false") != std::string::npos;
}

// A project open in the registry, with one collection of ten text fields and `rows` rows.
struct OpenProject {
    explicit OpenProject(int rows)
    {
        std::vector<DataField> fields;
        for (int f = 0; f < fieldCount; ++f)
            fields.push_back(DataField { UUID(), "field " + std::to_string(f), DataFieldType::text, true });
        collection = document->addCollection("Copy", fields);
        for (int r = 1; r < rows; ++r)
            collection->insertRow(DataRow { UUID(), {} });
        for (const DataRow& row : collection->rows.peek()) {
            for (const DataField& field : fields)
                collection->setValue(DataValue::text("Old"), row.id, field.id);
        }
        MCPDocumentRegistry::shared().registerDocument(document, std::nullopt);
    }
    ~OpenProject() { MCPDocumentRegistry::shared().unregisterDocument(*document); }

    std::shared_ptr<MockupDocument> document = std::make_shared<MockupDocument>();
    std::shared_ptr<DataCollection> collection;
};

// write_rows of N new rows of ten values into a collection that already holds N rows.
void BM_WriteRows(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    MCPServer server(MCPTools::all());
    JSONValue::Array rows;
    for (int r = 0; r < count; ++r) {
        JSONValue::Object values;
        for (int f = 0; f < fieldCount; ++f)
            values.insert_or_assign("field " + std::to_string(f), "Row " + std::to_string(r) + " value " + std::to_string(f));
        rows.push_back(JSONValue::object({ { "values", std::move(values) } }));
    }
    const std::string line = toolCall("write_rows", JSONValue::object({ { "collection_id", "Copy" }, { "rows", std::move(rows) } }));
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<OpenProject>(count);
        state.ResumeTiming();
        if (!handle(server, line))
            state.SkipWithError("write_rows failed");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_WriteRows)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

// scenes_from_rows from a template whose headline follows the scene's row, over N rows.
void BM_ScenesFromRows(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    MCPServer server(MCPTools::all());
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<OpenProject>(count);
        const auto& scene = project->document->scenes.peek().front();
        auto headline = scene->makeTextLayer();
        headline->link.set(DataLink { project->collection->id, project->collection->fields.peek().front().id, std::nullopt });
        scene->insertLayer(SceneLayer(headline));
        const std::string line = toolCall("scenes_from_rows",
            JSONValue::object({ { "scene_id", scene->id.toString() }, { "collection_id", "Copy" } }));
        state.ResumeTiming();
        if (!handle(server, line))
            state.SkipWithError("scenes_from_rows failed");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ScenesFromRows)->Arg(25)->Arg(50)->Arg(100)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tolvo
