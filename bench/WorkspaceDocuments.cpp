// Reading a user's workspace: a session document of 20 projects with 10 experiments each, every experiment
// with its structure, its element parameters, its view system and a window, every project with windows
// and a window layout. The read (the session, each project and experiment with its companions, all
// validated and handed to the model) is timed against parsing every document the read opens with the
// validating parser alone, alternately in the same run. Reported: "ratio_to_parse" (goal: at most 1.5)
// of the thread's processor time, the ratio of each side's fastest pass ("best_ratio_to_parse", steadier
// on a loaded machine), the ratio of wall time, the documents read per session read, and
// "schema_loads_per_document": how many schemas the reads compiled per document read once the first
// read has compiled them. A second row reads a project document of 100,000 windows (see
// ReadManyWindows).
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"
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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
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

// Constructed before main runs. The workspace and the document of many windows go into separate
// folders below its root.
Bench::Sandbox sandbox("BenchWorkspaceDocuments");

// 20 projects of 10 experiments make 200 experiments, each with several documents, so the read is
// dominated by many small files rather than by a few large ones.
constexpr int projectCount = 20;
constexpr int experimentCount = 10;

// The session written once into the sandbox; the files it consists of with the schema of each.
struct Workspace {
    // The order of the members matters: the session is constructed with the log, so the log has to
    // come before it.
    std::string folder = sandbox.root + "/Work/";
    CallLog log;
    RecordingSession session{log, L"Bench"};
    std::vector<std::unique_ptr<RecordingProject>> projects;
    // Each file goes with a pointer to the member function that names its schema, not with the
    // path itself. The parse can thus ask a schema store of its own in every pass.
    std::vector<std::pair<Base::String, Base::String (Store::SchemaStore::*)() const>> files;

    // Builds the model in memory and creates the top folder; the documents come with write().
    // Names are formed from the indices, so project 3 has the experiments Project3_0 to
    // Project3_9.
    Workspace()
    {
        std::filesystem::create_directories(folder);
        const Base::String experiments(folder + "Experiments/", false);
        for (int p = 0; p < projectCount; ++p) {
            const Base::String projectName = L"Project" + Base::String(std::to_wstring(p));
            auto project = std::make_unique<RecordingProject>(log, projectName, L"1", L"", projectName + L".xml");
            project->icon = L"p.png";
            project->windowName = projectName;
            // Names the layout created below, which in turn refers to the window Overview by its
            // name. These strings have to stay in step.
            project->activeLayout = L"Main";
            RecordingWindow* window = project->windows.createWindow(L"Overview", L"Overview");
            window->setGridLayout(2, 2);
            window->addPanel(L"List", L"Tip", L"Table")->setGridPosition(0, 1, 2, 1);
            project->createWindowLayout(L"Main")->addWindowSettings(L"Overview", 800, 600, 0, 0, L"visible", L"");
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
                project->experiments.push_back(std::move(experiment));
            }
            // The session gets a plain pointer while the vector on the next line keeps the
            // ownership. Moving the unique pointer does not move the project, so the pointer stays
            // valid as long as the workspace lives.
            session.addProject(project.get());
            projects.push_back(std::move(project));
        }
        // Drops what was logged while the model was built.
        log.clear();
    }

    // write() compares paths with this same name to recognise the session's document, so both have
    // to change together.
    Base::String sessionFile() const { return Base::String(folder + "S.xml", false); }

    // Writes the session and lists every document it consists of, the companions the writers added
    // (element parameters, view-system parameters) among them, each with the schema its reader uses.
    void write()
    {
        Store::XmlSessionWriter(sessionFile(), &session).write();
        // Starts the list afresh, so that a second call would not enter each document twice and
        // double the parse work.
        files.clear();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string path = entry.path().string();
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            const std::string parent = entry.path().parent_path().filename().string();
            // Stays null until one of the tests matches. The last branch throws, so no null
            // pointer gets into the list.
            Base::String (Store::SchemaStore::*schema)() const = nullptr;
            if (path == folder + "S.xml") {
                schema = &Store::SchemaStore::getSessionSchemaPath;
            } else if (parent == "Projects" && extension == ".xml") {
                schema = &Store::SchemaStore::getProjectSchemaPath;
            } else if (parent == "Experiments" && name.size() > 5 && name.compare(name.size() - 5, 5, "S.xml") == 0) {
                schema = &Store::SchemaStore::getExperimentStructureSchemaPath;
            } else if (parent == "Experiments" && extension == ".xml") {
                schema = &Store::SchemaStore::getExperimentSchemaPath;
            } else if (extension == ".vsys") {
                schema = &Store::SchemaStore::getViewSystemSchemaPath;
            } else if (extension == ".viep") {
                schema = &Store::SchemaStore::getViewSystemParametersSchemaPath;
            } else if (extension == ".expp") {
                schema = &Store::SchemaStore::getExperimentElementParameterSchemaPath;
            } else {
                // An unknown document stops the benchmark, because leaving it out would make the
                // parse side cheaper than what the read has to do. ReadSession reports the message
                // through its second handler.
                throw std::runtime_error("the workspace holds a file of no known kind: " + path);
            }
            files.emplace_back(Base::String(path, false), schema);
        }
    }
};

void ReadSession(benchmark::State& state)
{
    Bench::setUpLogging();
    const Store::XmlPlatform platform;
    Workspace workspace;
    const Store::XmlReaderTexts texts{L"XPR:  ", L"project  definition file not found ", true};
    // Each pass makes its own log and factories, so nothing recorded piles up from one pass to the
    // next. They are destroyed when the lambda ends, which counts towards the read's time.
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
        // Parses the listed documents one after another with one schema store, calling the stored
        // member function on it to get the schema path. Nothing is handed to a model.
        for (const auto& [file, schemaOf] : workspace.files) {
            benchmark::DoNotOptimize(
                Store::parseXmlDocument(file, (schemas.*schemaOf)(), schemas.getDirectory(), texts));
        }
    };
    // The order is fixed: write() creates the files and the list that the parse goes through. The
    // untimed read then compiles the schemas before the loop starts counting compilations.
    try {
        workspace.write();
        read();
        parse();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the workspace is not read: " + e.getMessage().getString(false)).c_str());
        return;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    double readWall = 0;
    double parseWall = 0;
    size_t compiles = 0;
    double bestRead = 1e9;
    double bestParse = 1e9;
    for (auto _ : state) {
        // The counter is shared by reads and parses, so the difference is taken around the read
        // alone. Both readings lie outside the read's own time.
        const size_t compilesBefore = Store::CompiledSchema::getCompileCount();
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        read();
        const auto middle = Clock::now();
        const double middleCpu = threadSeconds();
        compiles += Store::CompiledSchema::getCompileCount() - compilesBefore;
        parse();
        const double endCpu = threadSeconds();
        readSeconds += middleCpu - startCpu;
        parseSeconds += endCpu - middleCpu;
        bestRead = std::min(bestRead, middleCpu - startCpu);
        bestParse = std::min(bestParse, endCpu - middleCpu);
        readWall += std::chrono::duration<double>(middle - start).count();
        parseWall += std::chrono::duration<double>(Clock::now() - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    const double documents = static_cast<double>(workspace.files.size());
    state.counters["read_cpu_ms"] = readSeconds / runs * 1e3;
    state.counters["parse_cpu_ms"] = parseSeconds / runs * 1e3;
    state.counters["ratio_to_parse"] = readSeconds / parseSeconds;
    state.counters["best_ratio_to_parse"] = bestRead / bestParse;
    state.counters["wall_ratio_to_parse"] = readWall / parseWall;
    state.counters["documents"] = documents;
    // Compilations in the loop over all documents read in it: 30 compilations in 3 passes of 1,000
    // documents would give 0.01. Zero means that every read found its schemas compiled.
    state.counters["schema_loads_per_document"] = static_cast<double>(compiles) / (runs * documents);
}

// The second number in statm is the resident size in pages, so 2,500 pages of 4,096 bytes give
// 10,240,000. If the file cannot be read, the result is 0.
int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A project document of 100,000 windows (quick: 10,000), each with a layout, read into the recording
// project against the validating parse of the same file: "ratio_to_parse" of the thread's processor
// time, and the resident memory the read added while its project lives, per byte of the document
// ("resident_per_document_byte"), which must stay bounded by the document's size.
void ReadManyWindows(benchmark::State& state)
{
    Bench::setUpLogging();
    const Store::XmlPlatform platform;
    const int windowCount = Bench::isQuick() ? 10000 : 100000;
    // Lies beside the Work folder, not in it, so the listing of the workspace's documents does not
    // come across this file.
    const std::string folder = sandbox.root + "/Windows/Projects/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "Windows.xml";
    {
        // The stream lives in a block of its own. Its end closes the file, so the size taken
        // afterwards covers the whole text.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<WindowDescription xmlns=\"urn:kestrelle:experiment-documents\">\r\n";
        for (int w = 0; w < windowCount; ++w) {
            // The index makes every window name unique, w0, w1 and so on, while the rest stays the
            // same. The document therefore grows almost in proportion to the number of windows.
            out << "<Window name=\"w" << w << "\" caption=\"c\"><Layout><BoxSpecification/></Layout></Window>\r\n";
        }
        out << "</WindowDescription>\r\n";
    }
    const double documentBytes = static_cast<double>(std::filesystem::file_size(path));
    const Base::String file(path, false);
    const Store::XmlReaderTexts texts{L"XPR:  ", L"project  definition file not found ", true};
    double resident = 0;
    size_t windows = 0;
    auto read = [&](bool measure) {
        CallLog log;
        StoringSetter setter;
        DocumentModels::ExperimentFactory experiments(setter);
        DocumentModels::StructureFactory structures;
        DocumentModels::ViewSystemFactory viewSystems;
        RecordingProjectFactory projects(log);
        // Taken after the log and factories are made and before the reader exists, so the
        // difference covers the reader and the project it builds.
        const int64_t before = measure ? residentBytes() : 0;
        Store::XmlProjectReader reader(file, nullptr, &projects, &experiments, &structures, &viewSystems);
        // The recording factory owns what it made.
        benchmark::DoNotOptimize(reader.read());
        if (measure) {
            // Measured while the projects factory still holds the project; after the lambda
            // returns, its memory would be gone from the picture.
            resident = static_cast<double>(residentBytes() - before);
            windows = 0;
            for (const auto& project : projects.made) {
                // Counted in the model and not taken from the loop that wrote the file, so the
                // counter shows how many windows really arrived.
                windows += static_cast<size_t>(project->getWindowCount());
            }
        }
    };
    auto parse = [&] {
        const Store::SchemaStore schemas;
        benchmark::DoNotOptimize(
            Store::parseXmlDocument(file, schemas.getProjectSchemaPath(), schemas.getDirectory(), texts));
    };
    try {
        // Memory is measured in this first read, because later ones can reuse pages that the
        // allocator kept and would seem to need less. The timed passes call read(false) and so
        // leave out the measuring and the counting.
        read(true);
        parse();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the windows are not read: " + e.getMessage().getString(false)).c_str());
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        read(false);
        const auto middle = Clock::now();
        const double middleCpu = threadSeconds();
        parse();
        readSeconds += middleCpu - startCpu;
        parseSeconds += threadSeconds() - middleCpu;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["windows"] = static_cast<double>(windows);
    state.counters["document_bytes"] = documentBytes;
    state.counters["ratio_to_parse"] = readSeconds / parseSeconds;
    // Bytes of memory per byte of text: 60 MB added for a document of 20 MB would give 3.
    state.counters["resident_per_document_byte"] = resident / documentBytes;
}

}  // namespace

BENCHMARK(ReadSession)->UseManualTime()->Unit(benchmark::kMillisecond);
// The fixed count limits this row to three reads and three parses of the large document. The
// session row above leaves the number of passes to the library.
BENCHMARK(ReadManyWindows)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
