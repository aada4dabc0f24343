// What the project and session fuzz targets share: the companion documents their seeds name, and the
// factories of one read, which own everything made during it.
#ifndef FUZZ_STOREMARKUP_WORKSPACEFUZZING_H
#define FUZZ_STOREMARKUP_WORKSPACEFUZZING_H

#include "StoreMarkup/DocumentFuzzing.h"
#include "StoreMarkup/DocumentModels.h"

#include "Support/RecordingWorkspace.h"

#include <string>

namespace WorkspaceFuzzing {

// The instance name "Tip" is what the experiment below refers to, both in its Instrument and in
// its Panel, so the two texts have to change together.
inline const char structure[] = "<?xml version=\"1.0\"?>\n"
                                "<ExperimentStructure xmlns=\"urn:kestrelle:experiment-documents\" name=\"S\">\n"
                                "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\"/>\n"
                                "</ExperimentStructure>\n";
// The structure is named by its bare file name, s.xml, and is written into the same folder as this
// document.
inline const char experiment[] =
    "<?xml version=\"1.0\"?>\n"
    "<Experiment xmlns=\"urn:kestrelle:experiment-documents\" name=\"E\" version=\"1\" "
    "experimentStructureURI=\"s.xml\" viewSystemURI=\"\">\n"
    "  <Instrument name=\"Tip\" dataSet=\"TipData\"/>\n"
    "  <WindowDescription><Window name=\"W\" caption=\"c\"><Layout><BoxSpecification/></Layout>"
    "<Panel name=\"P\" experimentElementInstanceName=\"Tip\" panelType=\"x\"/></Window></WindowDescription>\n"
    "</Experiment>\n";
// The project lies in Work/Projects while e.xml, which it names without a folder, lies in the
// neighbouring Work/Experiments.
inline const char project[] = "<?xml version=\"1.0\"?>\n"
                              "<Project xmlns=\"urn:kestrelle:experiment-documents\" name=\"P\" version=\"1\">\n"
                              "  <ExperimentRef experimentURI=\"e.xml\"/>\n"
                              "  <ProjectWindow icon=\"i\" name=\"n\"/>\n"
                              "  <ActiveLayout name=\"L\"/>\n"
                              "</Project>\n";

// The length is counted up to the terminating null, which is not written, so a text with a null
// character inside would be cut there.
inline void writeCompanion(const char* name, const char* text)
{
    DocumentFuzzing::writeInput(reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text), name);
}

inline void writeCompanions()
{
    // The initialiser runs once per process and later inputs find the files in place. That holds
    // because the targets write their inputs under other names, Work/Projects/input.xml and
    // Work/input.xml.
    static const bool written = [] {
        writeCompanion("Work/Experiments/s.xml", structure);
        writeCompanion("Work/Experiments/e.xml", experiment);
        writeCompanion("Work/Projects/p.xml", project);
        return true;
    }();
    (void)written;
}

// Members are made in the order of declaration and destroyed in reverse, so the log and the setter
// exist before the factories constructed from them and outlive them. Keep these two first.
struct Factories {
    CallLog log;
    DocumentFuzzing::TouchingSetter setter;
    DocumentModels::ExperimentFactory experiments{setter};
    DocumentModels::StructureFactory structures;
    DocumentModels::ViewSystemFactory viewSystems;
    RecordingProjectFactory projects{log};
    RecordingSessionFactory sessions{log};
};

}  // namespace WorkspaceFuzzing

#endif
