#ifndef STORE_TOOLS_SAMPLERECORDING_H
#define STORE_TOOLS_SAMPLERECORDING_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace SampleData {

// What a run of the tool writes. The same options give the same files, byte for byte.
struct Options {
    std::string folder;
    int chains = 1;
    // Final bricklets per chain; 0 gives three of every channel.
    int brickletsPerChain = 0;
    // Data items per bricklet.
    int points = 64;
    // Of "images", "spectra", "curves", "volume", "atom", "esp"; empty means all.
    std::vector<std::string> kinds;
    bool dataFiles = true;
    // Interim bricklets in front of every final one (with data files only).
    int interims = 1;
    uint64_t maxFileLength = 16384;
    bool markers = true;
    uint32_t seed = 1;
    // Markers of kind 25, unknown and malformed markers, an odd forward-and-back axis, a PostFactor.
    bool edgeCases = false;
    // What a reader answering per bricklet must tell apart: two channel instances of the experiment
    // (one named by its logical name), repeated instrument information, qualified axis names with
    // two table sets whose trigger axes share a plain name, both linear transfer functions, SI20 and
    // UI16 items and a bricklet without items.
    bool sessionCases = false;
    // Electron-spectroscopy bricklets as a spectrometer records them: detector channel, kinetic-energy,
    // energy-index and point-index axes, counts, the analyser's, source's and sample's parameters, the
    // channels' dispersion, peak/background sets; and Volume CITS grids given by table sets of the
    // spectroscopy axis.
    bool espParameters = false;
    // The spectrometer's technique ("Experiment_Technique"), as the plug-ins sort its bricklets by it:
    // "sam_aes" or "ixps" makes its path spectroscopies multipoint measurements of sets.
    std::string espTechnique = "XPS";
    // The multipoint record as a spectrometer writes it on an image: it names the chain's first SEM
    // image ("2D ESp") and places its points inside that image, and the bricklets-per-point count
    // follows it, where the store takes it. Without: the record names the chain's first bricklet,
    // its points lie outside any of the tool's scans and the count comes first, which the store
    // refuses.
    bool espLinkedImage = false;
    // The creator version the meta chunks name; empty keeps the tool's own ("1.0.0"), which the store
    // reads as a recording whose location markers link no bricklets. Another version makes the STS
    // and profile markers link their bricklets to the image they name.
    std::string creatorVersion;
    // The fixed clock: seconds since 1970.
    int64_t clock = 1325376000;
};

// Reads the command line; false with a message for the user when it is not understood.
bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);
std::string getUsage();

struct ManifestBricklet {
    int chain = 0;
    std::wstring channel;
    int run = 0;
    int cycle = 0;
    int64_t dataId = 0;
    // The bricklet type the result store gives it ("2D SPM" ...).
    std::wstring type;
    // The data file's name, or empty for a bricklet inside a result file.
    std::wstring dataFile;
    // The kinds of the markers that name this bricklet by its data identity.
    std::vector<int> markers;
};

struct ManifestMarker {
    int chain = 0;
    int kind = -1;
    std::wstring text;
};

struct Manifest {
    // The creator version given by option, or empty.
    std::wstring creatorVersion;
    // Result files, in chain and opening order, without folder.
    std::vector<std::wstring> files;
    std::vector<ManifestBricklet> bricklets;
    std::vector<ManifestMarker> markers;
};

// Writes every chain through its own result writer and waits for them; throws Base::Exception when
// a writer fails.
Manifest writeRecording(const Options& options);

// One line per entry: "creator<TAB>version" (only with a creator version given), "file<TAB>name", "bricklet<TAB>chain<TAB>channel<TAB>run<TAB>cycle<TAB>data id
// (hex)<TAB>type<TAB>data file or -<TAB>marker kinds", "marker<TAB>chain<TAB>kind<TAB>text"; UTF-8.
void printManifest(const Manifest& manifest, std::ostream& out);

}  // namespace SampleData

#endif
