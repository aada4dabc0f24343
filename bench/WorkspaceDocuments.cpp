// Reading a user's workspace: a session document of 20 projects with 10 experiments each, every experiment
// with its structure, its view system and a window, every project with windows and a window layout. The
// read (the session, each project and experiment with its companions, all validated and handed to the
// model) is timed against parsing the same files with the validating parser alone, alternately in the same
// run. Reported: "ratio_to_parse" (goal: at most 1.5) of the thread's processor time and the same ratio of
// wall time, the documents read per session read, and "schema_loads_per_document": how many schemas the
// reads compiled per document read once the first read has compiled them.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Schemas/CompiledSchema.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Schemas/XmlDocumentParser.h"
#include "Store/Markup/SessionDocument/XmlSessionReader.h"
#include "StoreMarkup/DocumentModels.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/RecordingWorkspace.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchWorkspaceDocuments);

namespace {

using Clock = std::chrono::steady_clock;

double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Bench::Sandbox sandbox("BenchWorkspaceDocuments");

constexpr int projectCount = 20;
constexpr int experimentCount = 10;

// The session written once into the sandbox; the files it consists of with the schema of each.
struct Workspace {
    std::string folder = sandbox.root + "/Work/";
    CallLog log;
    RecordingSession session{log, L"Bench"};
    std::vector<std::unique_ptr<RecordingProject>> projects;
    std::vector<std::pair<Base::String, Base::String (Store::SchemaStore::*)() const>> files;

    Workspace()
    {
        std::filesystem::create_directories(folder);
        const Base::String experiments(folder + "Experiments/", false);
        files.emplace_back(Base::String(folder + "S.xml", false), &Store::SchemaStore::getSessionSchemaPath);
        for (int p = 0; p < projectCount; ++p) {
            const Base::String projectName = L"Project" + Base::String(std::to_wstring(p));
            auto project = std::make_unique<RecordingProject>(log, projectName, L"1", L"", projectName + L".xml");
            project->icon = L"p.png";
            project->windowName = projectName;
            project->activeLayout = L"Main";
            RecordingWindow* window = project->windows.createWindow(L"Overview", L"Overview");
            window->setGridLayout(2, 2);
            window->addPanel(L"List", L"Tip", L"Table")->setGridPosition(0, 1, 2, 1);
            project->createWindowLayout(L"Main")->addWindowSettings(L"Overview", 800, 600, 0, 0, L"visible", L"");
            files.emplace_back(Base::String(folder + "Projects/", false) + projectName + L".xml",
                               &Store::SchemaStore::getProjectSchemaPath);
            for (int e = 0; e < experimentCount; ++e) {
                const Base::String name = projectName + L"_" + Base::String(std::to_wstring(e));
                auto experiment =
                    std::make_unique<RecordingExperiment>(log, name, L"1", L"", experiments + name + L".xml",
                                                          experiments + name + L"S.xml", name + L".vsys", L"");
                experiment->addExperimentStructure(
                    new RecordingStructure(log, name + L"S", L"", L"", experiments + name + L"S.xml"));
                experiment->addInstrument(L"Tip", L"TipData", L"", L"", L"");
                auto viewSystem = std::make_unique<TestViewSystem>("bench");
                for (int v = 0; v < 5; ++v) {
                    TestView& view = viewSystem->addTestView(L"View" + Base::String(std::to_wstring(v)), L"Image",
                                                             L"Tip", L"Display");
                    view.setAttribute(L"colour", L"grey");
                    view.addTestProcessor(L"LineSlopeSubtractor", L"Slope");
                }
                experiment->setViewSystem(viewSystem.release());
                auto* scan = dynamic_cast<RecordingWindow*>(experiment->createWindow(L"Scan", L"Scan"));
                scan->addPanel(L"Image", L"Tip", L"Display");
                scan->addStretch(1);
                files.emplace_back(experiments + name + L".xml", &Store::SchemaStore::getExperimentSchemaPath);
                files.emplace_back(experiments + name + L"S.xml",
                                   &Store::SchemaStore::getExperimentStructureSchemaPath);
                files.emplace_back(experiments + name + L".vsys", &Store::SchemaStore::getViewSystemSchemaPath);
                project->experiments.push_back(std::move(experiment));
            }
            session.addProject(project.get());
            projects.push_back(std::move(project));
        }
        log.clear();
    }

    Base::String sessionFile() const { return Base::String(folder + "S.xml", false); }
    void write() { Store::XmlSessionWriter(sessionFile(), &session).write(); }
};

void ReadSession(benchmark::State& state)
{
    Bench::setUpLogging();
    const Store::XmlPlatform platform;
    Workspace workspace;
    const Store::XmlReaderTexts texts{L"XPR:  ", L"project  definition file not found ", true};
    auto read = [&] {
        CallLog log;
        StoringSetter setter;
        DocumentModels::ExperimentFactory experiments(setter);
        DocumentModels::StructureFactory structures;
        DocumentModels::ViewSystemFactory viewSystems;
        RecordingProjectFactory projects(log);
        RecordingSessionFactory sessions(log);
        Store::XmlSessionReader reader(workspace.sessionFile(), nullptr, &sessions, &projects, &experiments,
                                       &structures, &viewSystems);
        benchmark::DoNotOptimize(reader.read());
    };
    auto parse = [&] {
        const Store::SchemaStore schemas;
        for (const auto& [file, schemaOf] : workspace.files) {
            benchmark::DoNotOptimize(
                Store::parseXmlDocument(file, (schemas.*schemaOf)(), schemas.getDirectory(), texts));
        }
    };
    try {
        workspace.write();
        read();
        parse();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the workspace is not read: " + e.getMessage().getString(false)).c_str());
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    double readWall = 0;
    double parseWall = 0;
    size_t compiles = 0;
    for (auto _ : state) {
        const size_t compilesBefore = Store::CompiledSchema::getCompileCount();
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        read();
        const auto middle = Clock::now();
        const double middleCpu = threadSeconds();
        compiles += Store::CompiledSchema::getCompileCount() - compilesBefore;
        parse();
        readSeconds += middleCpu - startCpu;
        parseSeconds += threadSeconds() - middleCpu;
        readWall += std::chrono::duration<double>(middle - start).count();
        parseWall += std::chrono::duration<double>(Clock::now() - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    const double documents = static_cast<double>(workspace.files.size());
    state.counters["read_cpu_ms"] = readSeconds / runs * 1e3;
    state.counters["parse_cpu_ms"] = parseSeconds / runs * 1e3;
    state.counters["ratio_to_parse"] = readSeconds / parseSeconds;
    state.counters["wall_ratio_to_parse"] = readWall / parseWall;
    state.counters["documents"] = documents;
    state.counters["schema_loads_per_document"] = static_cast<double>(compiles) / (runs * documents);
}

}  // namespace

BENCHMARK(ReadSession)->UseManualTime()->Unit(benchmark::kMillisecond);
