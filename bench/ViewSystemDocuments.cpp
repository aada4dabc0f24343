// Reading and writing the view system of an experiment: 100 views of 20 processors with 20 parameters
// each, as a view-system document and a view-system parameters document. The read (validating parse,
// the commands, the calls into the model) is timed against parsing the same two files with the
// validating parser alone, the write (walking the model, formatting, escaping, the file replaced whole)
// against writing the same text from a prepared string through the same output file, alternately in the
// same run. Reported: "ratio_to_parse" (goal: at most 1.5) and "ratio_to_write" (goal: at most 2), both of
// the thread's processor time, so that other programs on a busy machine do not tip the ratios, and the same
// ratios of wall time ("wall_ratio_..."), which include the file system's share; the wall time of the read
// or the write is the benchmark's time. On a loaded machine the sums swing with the neighbours, so the
// ratio of each side's fastest pass is reported too ("best_ratio_..."), as the other benchmarks do.
#include "Base/Core/Exception.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Schemas/XmlDocumentParser.h"
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"
#include "Store/Markup/ViewSystem/XmlViewSystemWriter.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersReader.h"
#include "Store/Markup/ViewSystemParameters/XmlViewSystemParametersWriter.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/RecordingExperiment.h"
#include "Support/RecordingViewSystem.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

KESTRELLE_BENCH_VERSION_RECORD(BenchViewSystemDocuments);

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread, in seconds.
double threadSeconds()
{
    // Time spent waiting, or in other threads, is not counted, but the kernel's work for this
    // thread is. A single reading means nothing by itself; callers use differences.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Bench::Sandbox sandbox("BenchViewSystemDocuments");

// Together 100 x 20 x 20 = 40,000 parameters, enough for the per-parameter work to outweigh
// opening and closing the two files.
constexpr int viewCount = 100;
constexpr int processorCount = 20;
constexpr int parameterCount = 20;

// The index is appended without padding, so names sort as text and not as numbers once the digit
// counts differ. The caller has to pick a range where that does not matter.
Base::String number(const wchar_t* prefix, int index)
{
    return prefix + Base::String(std::to_wstring(index));
}

// Builds the model that the writers walk. It is the same on every call, so the documents and their
// size are the same from run to run.
std::unique_ptr<TestViewSystem> makeViewSystem()
{
    auto viewSystem = std::make_unique<TestViewSystem>("bench");
    for (int v = 0; v < viewCount; ++v) {
        // The ampersand in the source has to be escaped in the document and restored by the
        // parser, so both sides of the benchmark meet that case in every view.
        TestView& view = viewSystem->addTestView(number(L"View", v), L"Image", L"Tip & Piezo", L"Display");
        view.setAttribute(L"colour", L"grey");
        view.setAttribute(L"scale", L"linear");
        for (int p = 0; p < processorCount; ++p) {
            TestProcessor& processor = view.addTestProcessor(L"LineSlopeSubtractor", number(L"Processor", p));
            processor.setExperimentElement(L"Tip;Piezo.X");
            processor.setAttribute(L"mode", L"auto");
            // Names in ascending order, as the reader sets them.
            for (int a = 0; a < parameterCount; ++a) {
                // Starting at 10 keeps all numbers at two digits, Parameter10 to Parameter29, so
                // text order and creation order agree. Starting at 0 would sort Parameter10 before
                // Parameter2.
                const Base::String name = number(L"Parameter", 10 + a);
                // The four value types take turns, five parameters of each per processor. For
                // processor 3, parameter 4 is the integer 4003, parameter 5 the double 3.5,
                // parameter 6 the boolean true, and parameter 7 a text holding an ampersand and
                // angle brackets, which must be escaped.
                switch (a % 4) {
                case 0: processor.addParameter(name, Base::Integer(a * 1000 + p)); break;
                case 1: processor.addParameter(name, Base::Double(0.1 * a + p)); break;
                case 2: processor.addParameter(name, Base::Boolean(a % 3 == 0)); break;
                default: processor.addParameter(name, Base::VString(L"text & <" + name + L">")); break;
                }
            }
        }
    }
    return viewSystem;
}

// Makes silent parts: the benchmark times the library, not a call log.
class SilentFactory : public Store::ViewSystemFactory,
                      public Store::ViewFactory,
                      public Store::ProcessorFactory,
                      public Store::ControllerFactory {
public:
    Store::ViewSystem* createViewSystem(Base::String uri, Base::String) override
    {
        return new TestViewSystem(uri.getString(false));
    }
    // One object plays all four factory roles, so it hands out itself here and in the next two
    // getters. It has to outlive every reader that was given it.
    Store::ViewFactory* getViewFactory() override { return this; }
    Store::ProcessorFactory* getProcessorFactory() override { return this; }
    Store::ControllerFactory* getControllerFactory() override { return this; }
    Store::View* createView(const Base::String& name, const Base::String& type, const Base::String& source,
                            const Base::String& target, const Base::String&) override
    {
        return new TestView(nullptr, name, type, source, target, nullptr);
    }
    Store::Processor* createProcessor(const Base::String& type, const Base::String& name) override
    {
        return new TestProcessor(nullptr, type, name, nullptr);
    }
    void reservedOperation1() override { }
    Store::Controller* createController(const Base::String& name, const Base::String& type) override
    {
        return new TestController(nullptr, name, type);
    }
};

// Binary mode keeps the line ends as they are in the file, and the stream buffer iterators skip no
// white space, so the string matches the file byte for byte. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two file names and the model that is written to them. The members are set up before the
// constructor's body makes the folder, which works because they touch no file; the folder must
// exist before the first write.
struct Documents {
    Documents() { std::filesystem::create_directories(sandbox.root + "/Experiments"); }

    Base::String viewSystemFile{sandbox.root + "/Experiments/Bench.vsys", false};
    Base::String parametersFile{sandbox.root + "/Experiments/Bench.viep", false};
    std::unique_ptr<TestViewSystem> viewSystem = makeViewSystem();

    // Can be repeated: each call writes the same unchanged model to the same two files.
    void write() const
    {
        Store::XmlViewSystemWriter(viewSystemFile, viewSystem.get()).write();
        Store::XmlViewSystemParametersWriter(parametersFile, viewSystem.get()).write();
    }
};

// Times the two readers against the bare validating parse of the same files. The documents are
// written once before the loop, and each iteration then runs one read and one parse, so a slow
// spell of the machine tends to hit both.
void ReadViewSystem(benchmark::State& state)
{
    Bench::setUpLogging();
    // Declared ahead of the documents, the factory and the lambdas, so it is destroyed after them.
    const Store::XmlPlatform platform;
    Documents documents;
    SilentFactory factory;
    CallLog none;
    RecordingExperiment experiment(none, L"Bench", L"1", L"", L"", L"", L"Bench.vsys", L"");
    const Store::XmlReaderTexts texts{L"XVSR: ", L"viewSystem definition file not found ", true};
    auto read = [&] {
        Store::XmlViewSystemReader reader(documents.viewSystemFile, &factory);
        // The order matters: the second reader fills parameters into the view system the first one
        // made. The pointer owns that view system, so freeing it at the end of the pass belongs to
        // the read's time.
        const std::unique_ptr<Store::ViewSystem> viewSystem(reader.read(&experiment));
        Store::XmlViewSystemParametersReader(documents.parametersFile, viewSystem.get()).read();
        benchmark::DoNotOptimize(viewSystem.get());
    };
    auto parse = [&] {
        // Made anew in each pass, so looking up the schema paths is part of the parse time.
        const Store::SchemaStore schemas;
        Base::String viewSystemSchema = schemas.getViewSystemSchemaPath();
        Base::String parametersSchema = schemas.getViewSystemParametersSchemaPath();
        benchmark::DoNotOptimize(
            Store::parseXmlDocument(documents.viewSystemFile, viewSystemSchema, schemas.getDirectory(), texts));
        benchmark::DoNotOptimize(
            Store::parseXmlDocument(documents.parametersFile, parametersSchema, schemas.getDirectory(), texts));
    };
    // One untimed round. Writing comes first because the other two need the files. It also keeps
    // first-use costs out of the loop and turns a document that cannot be read into a skipped
    // benchmark with a message.
    try {
        documents.write();
        read();
        parse();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the documents are not read: " + e.getMessage().getString(false)).c_str());
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    double readWall = 0;
    double parseWall = 0;
    // Larger than any real pass, so the first one replaces it.
    double bestRead = 1e9;
    double bestParse = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        read();
        const auto middle = Clock::now();
        const double middleCpu = threadSeconds();
        parse();
        const double endCpu = threadSeconds();
        readSeconds += middleCpu - startCpu;
        parseSeconds += endCpu - middleCpu;
        bestRead = std::min(bestRead, middleCpu - startCpu);
        bestParse = std::min(bestParse, endCpu - middleCpu);
        readWall += std::chrono::duration<double>(middle - start).count();
        parseWall += std::chrono::duration<double>(Clock::now() - middle).count();
        // Hands the library the wall time of the read alone. The parse runs in the same iteration
        // but does not show in the benchmark's time.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["read_cpu_ms"] = readSeconds / runs * 1e3;
    state.counters["parse_cpu_ms"] = parseSeconds / runs * 1e3;
    // This divides the sums, the next line the two fastest passes, which may come from different
    // iterations. Reads of 30 and 50 ms against parses of 20 and 40 ms give 80 / 60 = 1.33 here
    // and 30 / 20 = 1.5 there.
    state.counters["ratio_to_parse"] = readSeconds / parseSeconds;
    state.counters["best_ratio_to_parse"] = bestRead / bestParse;
    state.counters["wall_ratio_to_parse"] = readWall / parseWall;
}

void WriteViewSystem(benchmark::State& state)
{
    Bench::setUpLogging();
    Documents documents;
    try {
        documents.write();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the documents are not written: " + e.getMessage().getString(false)).c_str());
        return;
    }
    // The floor's text is what the writers themselves have just produced, so both sides put the
    // same bytes into the same files. The reading back happens before the loop and is not timed.
    const std::string viewSystemText = readFile(documents.viewSystemFile.getString(false));
    const std::string parametersText = readFile(documents.parametersFile.getString(false));
    auto writePrepared = [&] {
        // The pairs hold pointers, so the texts are not copied on each pass and the floor stays
        // close to pure output.
        for (const auto& [file, text] : {std::make_pair(&documents.viewSystemFile, &viewSystemText),
                                         std::make_pair(&documents.parametersFile, &parametersText)}) {
            Store::XmlOutputFile output(*file);
            output.getStream() << *text;
            output.commit();
        }
    };
    double writeSeconds = 0;
    double floorSeconds = 0;
    double writeWall = 0;
    double floorWall = 0;
    double bestWrite = 1e9;
    double bestFloor = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        // The writers and the prepared texts replace the same files with the same content, so each
        // side finds the files as the other left them, at equal size.
        documents.write();
        const auto middle = Clock::now();
        const double middleCpu = threadSeconds();
        writePrepared();
        const double endCpu = threadSeconds();
        writeSeconds += middleCpu - startCpu;
        floorSeconds += endCpu - middleCpu;
        bestWrite = std::min(bestWrite, middleCpu - startCpu);
        bestFloor = std::min(bestFloor, endCpu - middleCpu);
        writeWall += std::chrono::duration<double>(middle - start).count();
        floorWall += std::chrono::duration<double>(Clock::now() - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["write_cpu_ms"] = writeSeconds / runs * 1e3;
    state.counters["prepared_cpu_ms"] = floorSeconds / runs * 1e3;
    state.counters["ratio_to_write"] = writeSeconds / floorSeconds;
    state.counters["best_ratio_to_write"] = bestWrite / bestFloor;
    state.counters["wall_ratio_to_write"] = writeWall / floorWall;
    state.counters["bytes"] = static_cast<double>(viewSystemText.size() + parametersText.size());
}

}  // namespace

// Manual time makes the library use the times set in the loop. Without it the reported time would
// include the comparison side as well.
BENCHMARK(ReadViewSystem)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteViewSystem)->UseManualTime()->Unit(benchmark::kMillisecond);
