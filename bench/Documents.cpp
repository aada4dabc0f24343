// Reading small documents as the program reads them (file read, parse, validation against the schema,
// the commands that hand the content over), against a parse of the same bytes with validation off in the
// same run: an experiment document with its structure and element-parameter document, and an instrument
// document. Reported per read: "ratio_to_parse" (goal: the read within a few times the bare parse) and the
// time per read (goal: under 1 ms).
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Experiment/XmlExperimentReader.h"
#include "Store/Markup/Instrument/XmlInstrumentReader.h"
#include "StoreMarkup/DocumentModels.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Writes small XML documents held as string constants into a sandbox folder and times how long the
// readers take to turn them into objects. Each benchmark function writes its files, sets up the
// factories and hands measure() a callable for one whole read, together with the same texts.
// measure() runs that callable once untimed, then alternates it with a bare Xerces parse and fills
// the counters. The reader takes the texts from disk and the floor takes them from memory, so the
// files written and the list passed must name the same documents.
KESTRELLE_BENCH_VERSION_RECORD(BenchDocuments);

namespace {

using Clock = std::chrono::steady_clock;

// The documents, where the readers look for the documents they name.
Bench::Sandbox sandbox("BenchDocuments");

// The names s.xml and p.expp must match the files ExperimentDocument writes into the same folder
// as this text; rename one side and the other has to follow. The escaped ampersand in the
// description gives the parsers a reference to resolve: the value becomes a & b.
const char experiment[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Experiment xmlns=\"urn:kestrelle:experiment-documents\" name=\"Demo\" version=\"1.2\" description=\"a &amp; b\"\n"
    "            experimentStructureURI=\"s.xml\" viewSystemURI=\"\">\n"
    "  <Instrument name=\"Tip\" dataSet=\"TipData\" parameterSet=\"TipSet\" dataSetVariant=\"v1\"/>\n"
    "  <Instrument name=\"Piezo.X\" dataSet=\"PiezoData\" parameterSetVariant=\"warm\"/>\n"
    "  <ExperimentStructureParametersURI fileSpec=\"p.expp\"/>\n"
    "</Experiment>\n";
const char structure[] = "<?xml version=\"1.0\"?>\n"
                         "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" name=\"S\">\n"
                         "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\"/>\n"
                         "</ExperimentStructure>\n";
// The instance Tip of type Piezo repeats the one in the structure text, so keep name and type
// equal in both.
const char parameters[] = "<?xml version=\"1.0\"?>\n"
                          "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\">\n"
                          "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\">\n"
                          "    <Group name=\"Default\"><Parameter name=\"Gain\"><Double>0.5</Double></Parameter>"
                          "</Group>\n"
                          "  </ExperimentElementInstance>\n"
                          "</ExperimentElementParameters>\n";
// Keep the cross references consistent when editing: type 7 stands in both the Board and the
// ImageSet, and the physical device Z names the foreign device ADC1. The limits -32768 and 32767
// are the full range of a signed 16-bit integer, in line with the alignment integer16.
const char instrument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Instrument xmlns=\"urn:kestrelle:experiment-documents\" name=\"Microscope One\" version=\"3.2\" type=\"STM\"\n"
    "            description=\"Low-temperature STM\" manufacturer=\"Kestrelle Instruments\">\n"
    "  <BoardMap><Board name=\"ADC_Board\" type=\"7\"/></BoardMap>\n"
    "  <ImageSet name=\"Fast\" boardType=\"7\" ordinalNumber=\"1\"><Image oifURI=\"fast_a.oif\"/></ImageSet>\n"
    "  <DeviceMap>\n"
    "    <ForeignDevice name=\"ADC1\" driver=\"adc.drv\" alignment=\"integer16\" minimum=\"-32768\" "
    "maximum=\"32767\"\n"
    "                   resolution=\"1\" direction=\"input\"><ExperimentElement elementType=\"Topography\"/>"
    "</ForeignDevice>\n"
    "    <PhysicalDevice name=\"Z\" minimum=\"-1.5\" maximum=\"1.5\" unit=\"nm\" valueType=\"double\">"
    "<Device name=\"ADC1\"/></PhysicalDevice>\n"
    "  </DeviceMap>\n"
    "  <ParameterSet name=\"Cold\" description=\"4 K\" variant=\"B\">\n"
    "    <Condition name=\"temperature\" type=\"double\" value=\"4.5\" unit=\"K\"/>\n"
    "  </ParameterSet>\n"
    "</Instrument>\n";

std::string writeFile(const std::string& name, const char* text)
{
    const std::string path = sandbox.root + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, flushed and closed at the end of this statement, before the path
    // is returned. Binary mode leaves the newlines as they stand, so the file gets the same bytes
    // that the floor parses from memory.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The floor: each of the texts parsed into a DOM, without validation.
void parseUnvalidated(const std::vector<const char*>& texts)
{
    for (const char* text : texts) {
        // A new parser per text puts its construction and teardown into the floor. The parser owns
        // the document it builds, so each DOM is freed before the next text is parsed.
        xercesc::XercesDOMParser parser;
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        parser.setDoNamespaces(true);
        parser.setDoSchema(false);
        parser.setCreateEntityReferenceNodes(true);
        parser.setDisableDefaultEntityResolution(true);
        // The source refers to the text without copying it, so the text must outlive the parse, as
        // these constants do. The length leaves out the terminating zero, which XML does not allow
        // as a character.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), std::char_traits<char>::length(text),
                                          "floor");
        parser.parse(source);
        benchmark::DoNotOptimize(parser.getDocument());
    }
}

// Times the read and the floor alternately, so that both see the same load of the machine.
template <class Read> void measure(benchmark::State& state, Read read, const std::vector<const char*>& texts)
{
    Bench::setUpLogging();
    // Xerces objects may exist only while the library is initialised, so this stands before the
    // first read and lives until the last parse is done.
    const Store::XmlPlatform platform;
    try {
        // An untimed trial read: a document that cannot be read ends the benchmark with a message
        // before the loop starts, and first-use costs stay out of the figures.
        read();
    } catch (const Base::Exception& e) {
        state.SkipWithError(("the document is not read: " + Base::String(e.getMessage()).getString(false)).c_str());
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        read();
        // One clock reading ends the read and starts the floor, so no time falls between the two.
        const auto middle = Clock::now();
        parseUnvalidated(texts);
        const auto end = Clock::now();
        readSeconds += std::chrono::duration<double>(middle - start).count();
        parseSeconds += std::chrono::duration<double>(end - middle).count();
        // Only the read is reported as the iteration's time; the floor's share shows up in the
        // counters alone.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["read_us"] = readSeconds / runs * 1e6;
    state.counters["parse_us"] = parseSeconds / runs * 1e6;
    // Dividing the sums gives the same ratio as dividing the means. With 1000 iterations, 0.6 s of
    // reads and 0.2 s of parses give read_us 600, parse_us 200 and a ratio of 3.
    state.counters["ratio_to_parse"] = readSeconds / parseSeconds;
}

// Takes the parameters and keeps nothing.
class Setter : public Store::ExperimentElementParameterSetter {
public:
    void setParameter(const Base::String&, const Base::String&, const Base::String&, const Base::String&, int,
                      Base::Value* value, bool, bool) override
    {
        benchmark::DoNotOptimize(value);
    }
    void setParameterArray(const Base::String&, const Base::String&, const Base::String&, const Base::String&, bool,
                           bool) override
    {
    }
    void setParameterArrayName(Base::String) override { }
    void setGroup(const Base::String&) override { }
    Base::Value* getParameterValue(const Base::String&, const Base::String&, const Base::String&) override
    {
        return nullptr;
    }
    Base::String getParameterUnit(const Base::String&, const Base::String&) override { return Base::String(); }
    int getParameterType(const Base::String&, const Base::String&) override { return 0; }
    bool isParameterMonitored(const Base::String&, const Base::String&, const Base::String&) override { return false; }
    bool isParameterRemoteMonitored(const Base::String&, const Base::String&, const Base::String&) override
    {
        return false;
    }
    int getParameterArraySize(const Base::String&, const Base::String&, const Base::String&) override { return 0; }
    std::vector<Base::String> getGroupNames() override { return {}; }
    std::multimap<Base::String, Store::GroupParameterInfo>* getGroupParameters(const Base::String&) override
    {
        // Callers get a valid pointer to a map that stays empty, since nothing in this class fills
        // it. It is good for as long as the Setter lives.
        return &m_none;
    }
    void getInstanceInfo(const Base::String&, Base::String&, Base::String&) override { }

private:
    std::multimap<Base::String, Store::GroupParameterInfo> m_none;
};

void ExperimentDocument(benchmark::State& state)
{
    writeFile("Experiments/s.xml", structure);
    writeFile("Experiments/p.expp", parameters);
    const Base::String path(writeFile("Experiments/Exp.xml", experiment), false);
    // Declared before the factory that is built with it, so it is also destroyed after it.
    Setter setter;
    DocumentModels::ExperimentFactory experiments(setter);
    DocumentModels::StructureFactory structures;
    DocumentModels::ViewSystemFactory viewSystems;
    measure(state,
            [&] {
                // The reader is built anew each time, so the measured time covers its
                // construction, the read, the deletion of the result and the reader's own
                // teardown.
                Store::XmlExperimentReader reader(path, nullptr, &experiments, &structures, &viewSystems);
                delete reader.read(nullptr);
            },
            {experiment, structure, parameters});
}

void InstrumentDocument(benchmark::State& state)
{
    const Base::String path(writeFile("Instruments/Instrument.xml", instrument), false);
    DocumentModels::InstrumentFactory factory;
    // The temporary reader lives to the end of the full expression, so the result is deleted while
    // its reader still exists.
    measure(state, [&] { delete Store::XmlInstrumentReader(path, &factory).read(); }, {instrument});
}

}  // namespace

// Manual time makes the library use the value from SetIterationTime; otherwise the floor parse in
// the same iteration would count as part of the read.
BENCHMARK(ExperimentDocument)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(InstrumentDocument)->UseManualTime()->Unit(benchmark::kMicrosecond);
