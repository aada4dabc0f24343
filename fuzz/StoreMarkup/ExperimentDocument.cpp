// An experiment document of any content, with the documents it names: every outcome is an experiment
// or one of the library's exceptions, never a crash, a hang or a leak. Beside the input lie a structure,
// an element-parameter file and the view-system documents, which the seeds name.
#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Base/Core/Exception.h"
#include "Base/Core/UserMessage.h"
#include "Store/Markup/Experiment/XmlExperimentReader.h"

namespace {

// Declares the element Tip of type Piezo, which the parameters text below names too, so its Gain
// of 0.5 is meant for an element that this structure has. A change to the name or type has to be
// made in both.
const char structure[] = "<?xml version=\"1.0\"?>\n"
                         "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" name=\"S\">\n"
                         "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\"/>\n"
                         "</ExperimentStructure>\n";
const char parameters[] = "<?xml version=\"1.0\"?>\n"
                          "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\">\n"
                          "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\">\n"
                          "    <Group name=\"Default\"><Parameter name=\"Gain\"><Double>0.5</Double></Parameter>"
                          "</Group>\n"
                          "  </ExperimentElementInstance>\n"
                          "</ExperimentElementParameters>\n";
// Has view Z_Fw with processor P, the same pair that viewSystemParameters names, so a lookup can
// meet objects added earlier and not just ones made on demand.
const char viewSystem[] = "<?xml version=\"1.0\"?>\n"
                          "<ViewSystem xmlns=\"urn:kestrelle:experiment-documents\">\n"
                          "  <View name=\"Z_Fw\" type=\"Image\"><Processor name=\"P\" type=\"T\"/></View>\n"
                          "</ViewSystem>\n";
const char viewSystemParameters[] = "<?xml version=\"1.0\"?>\n"
                                    "<ViewSystemParameters xmlns=\"urn:kestrelle:experiment-documents\">\n"
                                    "  <View name=\"Z_Fw\"><Processor name=\"P\"><Parameter name=\"A\">"
                                    "<Double>0.5</Double></Parameter></Processor></View>\n"
                                    "</ViewSystemParameters>\n";

void writeCompanion(const char* name, const char* text)
{
    // The length stops before the terminating zero, so the file ends with the text's last newline.
    DocumentFuzzing::writeInput(reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text), name);
}

class Messages : public Base::UserMessage {
public:
    virtual ~Messages() = default;
    void showMessage(Base::String text) override { m_length += text.size(); }

private:
    size_t m_length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initialiser of a static runs once per process, on the first call, so the four files
    // exist before the first read and are not rewritten for each input.
    static const bool companions = [] {
        writeCompanion("Experiments/s.xml", structure);
        writeCompanion("Experiments/p.expp", parameters);
        writeCompanion("Experiments/v.vsys", viewSystem);
        writeCompanion("Experiments/v.viep", viewSystemParameters);
        return true;
    }();
    (void)companions;
    const std::string path = DocumentFuzzing::writeInput(data, size, "Experiments/input.xml");
    // Declared before the reader and outside the try block, so that the setter, the factories and
    // the messages outlive the reader and the experiment.
    DocumentFuzzing::TouchingSetter setter;
    DocumentModels::ExperimentFactory experiments(setter);
    DocumentModels::StructureFactory structures;
    DocumentModels::ViewSystemFactory viewSystems;
    Messages messages;
    try {
        Store::XmlExperimentReader reader(Base::String(path, false), &messages, &experiments, &structures,
                                          &viewSystems);
        // The experiment belongs to the caller; deleting it also frees the structures and the view
        // system it has taken over. When read throws there is no result to delete. An exception
        // not derived from Base::Exception is not caught and ends the run.
        delete reader.read(nullptr);
    } catch (const Base::Exception&) {
    }
    return 0;
}
