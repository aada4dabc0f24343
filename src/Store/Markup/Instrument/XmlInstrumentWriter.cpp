/*
 * Writes an instrument as a main XML document, plus supplemental instrument documents and one
 * companion document for each calibration data item that refers to one. write() gathers the
 * supplemental parts by file name, resolves and checks all their paths, and only then opens the
 * main document and after it the supplemental ones. The element writers take their data from the
 * model and share m_directory, which write() has to set before any of them runs. The indentation
 * passed along is the number of spaces before the element itself; children get two more.
 */
#include "Store/Markup/Instrument/XmlInstrumentWriter.h"

#include "Store/Markup/Calibration/CalibrationData.h"
#include "Store/Markup/Calibration/CalibrationDeviceParameters.h"
#include "Store/Markup/Calibration/CalibrationParameterSet.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/PackageName.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XercesBase64.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Instrument/ForeignDevice.h"
#include "Store/Markup/Instrument/ImageSet.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/PhysicalDevice.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Writing/AttributeNameResolver.h"
#include "Store/Markup/Writing/ValueUnit.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlNumberText.h"

#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"

#include <cmath>
#include <set>

namespace Store {

namespace {

// Selects the folder for a bare document name, and is used again when the path of a calibration
// companion is made.
const wchar_t* const instrumentsKind = L"Instruments";
// Both collect methods compare getSourceKind with this value to pick what goes into supplemental
// files.
const int sourceKindSupplemental = 3;

// Puts the separating space in front, so it can follow a tag name, another attribute or a line
// break directly. Only the value is escaped; the name has to be a valid XML name already. For
// "unit" and V the output is a space and then unit="V".
void instrumentAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

// An empty value leaves the attribute out, so the document does not tell empty from absent.
// Attributes that must be present go through instrumentAttribute instead.
void optionalAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    if (!value.empty()) {
        instrumentAttribute(out, name, value);
    }
}

// The count must not be negative: converted to size_t it would become a huge length and the string
// constructor would throw.
void instrumentIndent(std::ostream& out, int count)
{
    out << std::string(static_cast<size_t>(count), ' ');
}

// Has to be the first output of a document, because XML allows nothing before the declaration.
void writeDeclaration(std::ostream& out)
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
}

// Needed on root elements only, as child elements inherit the default namespace.
void writeNamespaces(std::ostream& out)
{
    instrumentAttribute(out, "xmlns", documentNamespaceUri);
    instrumentAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
}

// A value's text as its reader takes it back: a double that is no finite number in the words of XML
// Schema ("NaN", "INF", "-INF"), which the readers know, rather than the "nan" or "inf" of its own text.
Base::String valueText(const Base::Value& value)
{
    if (value.getTypeCode() == Base::ValueDouble && !std::isfinite(value.toDouble())) {
        return Base::String(formatXmlDouble(value.toDouble()), false);
    }
    return value.toString();
}

}  // namespace

// This visitor names the types of Parameter and Condition elements, the next one the valueType of
// a PhysicalDevice. const_invite on a value ends in the overload for its kind, and getTypeName
// then gives the stored name. The two visitors agree except for Base::Integer.
void XmlInstrumentWriter::ValueVisitor::visitValue(const Base::VRawValue&)
{
    m_typeName = L"integer64";
}
void XmlInstrumentWriter::ValueVisitor::visitValue(const Base::VString&)
{
    m_typeName = L"string";
}
void XmlInstrumentWriter::ValueVisitor::visitValue(const Base::Boolean&)
{
    m_typeName = L"boolean";
}
void XmlInstrumentWriter::ValueVisitor::visitValue(const Base::Double&)
{
    m_typeName = L"double";
}
// "integer32" here but "integer" in PDValueVisitor, so the two visitors cannot replace each other.
void XmlInstrumentWriter::ValueVisitor::visitValue(const Base::Integer&)
{
    m_typeName = L"integer32";
}

void XmlInstrumentWriter::PDValueVisitor::visitValue(const Base::VRawValue&)
{
    m_typeName = L"integer64";
}
void XmlInstrumentWriter::PDValueVisitor::visitValue(const Base::VString&)
{
    m_typeName = L"string";
}
void XmlInstrumentWriter::PDValueVisitor::visitValue(const Base::Boolean&)
{
    m_typeName = L"boolean";
}
void XmlInstrumentWriter::PDValueVisitor::visitValue(const Base::Double&)
{
    m_typeName = L"double";
}
// The name without a width is the one used in the valueType attribute of a physical device.
void XmlInstrumentWriter::PDValueVisitor::visitValue(const Base::Integer&)
{
    m_typeName = L"integer";
}

XmlInstrumentWriter::XmlInstrumentWriter() = default;

XmlInstrumentWriter::XmlInstrumentWriter(const Base::String& fileName, Instrument* instrument)
    : m_fileName(fileName), m_instrument(instrument)
{
}

XmlInstrumentWriter::~XmlInstrumentWriter() = default;

// Gives the name as it was passed in, even after write() has put a folder in front of its own
// copy.
Base::String& XmlInstrumentWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

void XmlInstrumentWriter::trace(const wchar_t* text)
{
    BASE_TRACE(getPackageName(), Base::Info, L"XIW:  " << text);
}

// The order matters: collect, complete the path, check the supplemental paths, then write. A bad
// supplemental name therefore fails before the main document is opened.
void XmlInstrumentWriter::write()
{
    // The factory refuses a null instrument, but a writer can also be constructed without the
    // factory.
    if (m_instrument == nullptr) {
        failLogged(L"Error in InstrumentWriter: No instrument!");
    }
    // Both maps are keyed by the source file name exactly as the model gives it; paths are worked
    // out later.
    std::map<Base::String, ParameterSetMap> supplementalSets;
    std::map<Base::String, std::vector<CalibrationData*>> supplementalData;
    collectSupplementalParameterSets(supplementalSets);
    collectSupplementalCalibrationData(supplementalData);

    // Completed in a local copy, so that m_fileName stays as given and a repeated write() starts
    // from the same name.
    Base::String fileName = m_fileName;
    // Only a name without any folder part is moved to the instruments folder; "sub/a.xml" stays
    // relative as it is.
    if (Base::FileSpec(fileName).getPathName().empty()) {
        Base::String folder;
        XmlPathAssigner().assignXmlfilePath(instrumentsKind, folder);
        // Folder and name are joined without a separator, so the folder has to end with one.
        fileName = folder + fileName;
    }
    // Used below for supplemental names and in writeCalibrationData for companions.
    m_directory = Base::FileSpec(fileName).getPathName();

    // Supplemental names are checked before anything is written.
    std::set<Base::String> supplementalFiles;
    // A file may hold parameter sets, calibration data or both. Merging the names in a set makes
    // sure that it is opened once, and a second opening does not replace what the first wrote.
    for (const auto& entry : supplementalSets) {
        supplementalFiles.insert(entry.first);
    }
    for (const auto& entry : supplementalData) {
        supplementalFiles.insert(entry.first);
    }
    std::map<Base::String, Base::String> supplementalPaths;
    for (const Base::String& name : supplementalFiles) {
        Base::String path = name;
        // A relative name counts from the document's folder, not from the working directory: with
        // the folder "/data/" the name "extra.xml" becomes "/data/extra.xml". An absolute name is
        // kept but has to pass the same test below.
        if (!Base::FileSpec(name).isAbsolutePath()) {
            path = m_directory + name;
        }
        if (!isPathInsideFolder(path, m_directory)) {
            failLogged(L"Supplemental file >" + name + L"< of XML file " + fileName +
                       L" does not lie in the document's folder or below it");
        }
        // Keyed by the unresolved name, because the supplemental maps are searched with that name
        // again later.
        supplementalPaths[name] = path;
    }

    {
        // The inner scope destroys the main file object before the first supplemental file is
        // opened.
        XmlOutputFile file(fileName);
        std::ostream& out = file.getStream();
        int indentation = 0;
        trace(L"write <Instrument>");
        writeHeader(out);
        indentation += 2;
        trace(L"write <BoardMap>");
        writeBoardMap(out, indentation);
        trace(L"write <ImageSet>");
        writeImageSets(out, indentation);
        trace(L"write <DeviceMap>");
        writeDeviceMap(out, indentation);
        // False as the last argument turns the supplemental filter off, so device parameter blocks
        // are written whether or not they are supplemental.
        if (m_instrument->hasParameterSets()) {
            trace(L"write <ParameterSet>");
            writeParameterSets(out, indentation, m_instrument->getParameterSets(), false);
        }
        if (m_instrument->hasCalibrationData()) {
            trace(L"write <CalibrationData>");
            std::vector<CalibrationData*> data;
            m_instrument->getCalibrationData(data);
            for (CalibrationData* item : data) {
                writeCalibrationData(out, indentation, item, false);
            }
        }
        indentation -= 2;
        out << "</Instrument>" << xmlLineEnd;
        // Comes after the closing tag; when an element writer throws, this line is not reached and
        // the document is not committed.
        file.commit();
    }

    // Each supplemental file is an instrument document of its own with the same header as the main
    // one, but it holds only the sets and data collected under its name.
    for (const Base::String& name : supplementalFiles) {
        XmlOutputFile file(supplementalPaths[name]);
        std::ostream& out = file.getStream();
        int indentation = 0;
        trace(L"write supplementals <Instrument>");
        writeHeader(out);
        indentation += 2;
        out << xmlLineEnd;
        // Searched with find because the name may come from the other map alone; operator[] would
        // add an empty entry.
        const auto sets = supplementalSets.find(name);
        if (sets != supplementalSets.end()) {
            trace(L"write supplementals <ParameterSet>");
            // True limits the output to device parameter blocks that are themselves supplemental.
            writeParameterSets(out, indentation, sets->second, true);
        }
        const auto data = supplementalData.find(name);
        if (data != supplementalData.end()) {
            trace(L"write supplemental <CalibrationData>");
            for (CalibrationData* item : data->second) {
                writeCalibrationData(out, indentation, item, true);
            }
        }
        indentation -= 2;
        out << "</Instrument>" << xmlLineEnd;
        // Committed one by one, so a failure in a later file does not undo the files before it.
        file.commit();
    }
}

// Groups the supplemental sets by file and then by their key in the instrument. Sets "a" and "b"
// that both name "x.xml" give one file entry with two sets. The set pointers are shared with the
// instrument, not copied.
void XmlInstrumentWriter::collectSupplementalParameterSets(std::map<Base::String, ParameterSetMap>& collection)
{
    if (!m_instrument->hasParameterSets()) {
        return;
    }
    for (const auto& entry : m_instrument->getParameterSets()) {
        if (entry.second->getSourceKind() == sourceKindSupplemental) {
            collection[entry.second->getSourceFile()][entry.first] = entry.second;
        }
    }
}

// Works like the parameter set version, but the items of a file stay in the order in which the
// instrument lists them.
void XmlInstrumentWriter::collectSupplementalCalibrationData(
    std::map<Base::String, std::vector<CalibrationData*>>& collection)
{
    if (!m_instrument->hasCalibrationData()) {
        return;
    }
    std::vector<CalibrationData*> data;
    m_instrument->getCalibrationData(data);
    for (CalibrationData* item : data) {
        if (item->getSourceKind() == sourceKindSupplemental) {
            collection[item->getSourceFile()].push_back(item);
        }
    }
}

// Leaves the Instrument element open; write() adds the closing tag after the content. It is used
// for main and supplemental documents alike, so both carry the same identity.
void XmlInstrumentWriter::writeHeader(std::ostream& out)
{
    Base::String name, version, type, manufacturer, description, communication, seventh;
    // All outputs are strings, so a swapped pair would compile and silently exchange attributes.
    // Manufacturer comes before description here, the reverse of
    // InstrumentFactory::createInstrument. The seventh output is taken because the call demands it
    // and is not written.
    m_instrument->getInformation(name, version, type, manufacturer, description, communication, seventh);
    writeDeclaration(out);
    out << "<Instrument";
    writeNamespaces(out);
    out << xmlLineEnd;
    instrumentAttribute(out, "name", name);
    instrumentAttribute(out, "version", version);
    instrumentAttribute(out, "type", type);
    // Points to the local strings instead of copying them, and fixes the order in which the
    // optional attributes appear.
    const std::pair<const char*, const Base::String*> optional[] = {
        {"manufacturer", &manufacturer}, {"description", &description}, {"communication", &communication}};
    for (const auto& entry : optional) {
        if (!entry.second->empty()) {
            // The break belongs to the attribute that follows, so a skipped attribute leaves no
            // empty line inside the tag.
            out << xmlLineEnd;
            instrumentAttribute(out, entry.first, *entry.second);
        }
    }
    out << '>' << xmlLineEnd;
}

// Writes nothing at all for an instrument without boards, whereas writeDeviceMap still writes an
// empty element.
void XmlInstrumentWriter::writeBoardMap(std::ostream& out, int& indentation)
{
    std::map<uint32_t, Base::String> boards;
    m_instrument->getBoardMap(boards);
    if (boards.empty()) {
        return;
    }
    out << xmlLineEnd;
    instrumentIndent(out, indentation);
    out << "<BoardMap>" << xmlLineEnd;
    // The map is ordered by its key, so boards appear by ascending type number, and a type number
    // occurs once.
    for (const auto& board : boards) {
        instrumentIndent(out, indentation + 2);
        out << "<Board";
        instrumentAttribute(out, "name", board.second);
        out << " type=\"" << board.first << '"';
        out << "/>" << xmlLineEnd;
    }
    instrumentIndent(out, indentation);
    out << "</BoardMap>" << xmlLineEnd << xmlLineEnd;
}

// An image set without images is still written, as a self-closing element, so its name and board
// type are kept.
void XmlInstrumentWriter::writeImageSets(std::ostream& out, int& indentation)
{
    std::vector<ImageSet*> imageSets;
    m_instrument->getImageSets(imageSets);
    for (ImageSet* imageSet : imageSets) {
        Base::String name, boardType, ordinalNumber;
        imageSet->getInformation(name, boardType, ordinalNumber);
        instrumentIndent(out, indentation);
        out << "<ImageSet";
        instrumentAttribute(out, "name", name);
        instrumentAttribute(out, "boardType", boardType);
        optionalAttribute(out, "ordinalNumber", ordinalNumber);
        if (imageSet->hasImages()) {
            out << '>' << xmlLineEnd;
            trace(L"write <Image>");
            // A named variable is needed because the element writers take the indentation by
            // non-const reference, which a temporary cannot bind to.
            int child = indentation + 2;
            writeImages(out, child, imageSet);
            instrumentIndent(out, indentation);
            out << "</ImageSet>" << xmlLineEnd << xmlLineEnd;
        } else {
            out << "/>" << xmlLineEnd;
        }
    }
}

void XmlInstrumentWriter::writeImages(std::ostream& out, int& indentation, ImageSet* imageSet)
{
    std::vector<Base::String> images;
    imageSet->getImages(images);
    for (const Base::String& image : images) {
        instrumentIndent(out, indentation);
        out << "<Image";
        instrumentAttribute(out, "oifURI", image);
        out << "/>" << xmlLineEnd;
    }
}

// The element is written in every case: self-closing without devices, otherwise with foreign
// devices before physical ones.
void XmlInstrumentWriter::writeDeviceMap(std::ostream& out, int& indentation)
{
    instrumentIndent(out, indentation);
    out << "<DeviceMap";
    const bool foreign = m_instrument->hasForeignDevices();
    const bool physical = m_instrument->hasPhysicalDevices();
    if (!foreign && !physical) {
        out << "/>" << xmlLineEnd;
        return;
    }
    out << '>' << xmlLineEnd;
    int child = indentation + 2;
    if (foreign) {
        trace(L"write <ForeignDevice>");
        writeForeignDevices(out, child);
    }
    if (physical) {
        trace(L"write <PhysicalDevice>");
        writePhysicalDevices(out, child);
    }
    instrumentIndent(out, indentation);
    out << "</DeviceMap>" << xmlLineEnd << xmlLineEnd;
}

// Ranges and resolution are plain integers here, so unlike the bounds of a physical device they
// have no absent state.
void XmlInstrumentWriter::writeForeignDevices(std::ostream& out, int& indentation)
{
    const AttributeNameResolver resolver;
    std::vector<ForeignDevice*> devices;
    m_instrument->getForeignDevices(devices);
    for (ForeignDevice* device : devices) {
        Base::String name, driver;
        // Starting values only; getInformation is expected to overwrite them with those of the
        // device.
        Instrument::Value alignment = Instrument::ValueInteger32;
        Instrument::Direction direction = Instrument::DirectionNone;
        int32_t minimum = 0, maximum = 0, resolution = 0;
        device->getInformation(name, driver, alignment, minimum, maximum, resolution, direction);
        instrumentIndent(out, indentation);
        out << "<ForeignDevice";
        instrumentAttribute(out, "name", name);
        instrumentAttribute(out, "driver", driver);
        // The resolver turns the enumeration value into the word used in the document, here and
        // for the direction below.
        instrumentAttribute(out, "alignment", resolver.getAttributeName(alignment));
        // Both bounds always: the schema requires them, 0 included.
        out << " minimum=\"" << minimum << "\" maximum=\"" << maximum << "\" resolution=\"" << resolution << '"';
        instrumentAttribute(out, "direction", resolver.getAttributeName(direction));
        // Decides between a self-closing element and one with children, so the count has to agree
        // with what writeExperimentElements reads.
        if (device->getExperimentElementCount() != 0) {
            out << '>' << xmlLineEnd;
            trace(L"write <ExperimentElement>");
            int child = indentation + 2;
            writeExperimentElements(out, child, device);
            instrumentIndent(out, indentation);
            out << "</ForeignDevice>" << xmlLineEnd;
        } else {
            out << "/>" << xmlLineEnd;
        }
    }
}

// Takes the count once and asks for the indices 0 to count - 1, so the device must not change its
// elements meanwhile.
void XmlInstrumentWriter::writeExperimentElements(std::ostream& out, int& indentation, ForeignDevice* device)
{
    const int32_t count = device->getExperimentElementCount();
    for (int32_t index = 0; index < count; ++index) {
        instrumentIndent(out, indentation);
        out << "<ExperimentElement";
        instrumentAttribute(out, "elementType", device->getExperimentElement(index));
        out << "/>" << xmlLineEnd;
    }
}

// Writes each device with its attributes, then the Device element and after it the dependent ones.
// The element is never self-closing, because writeDevice always adds a child.
void XmlInstrumentWriter::writePhysicalDevices(std::ostream& out, int& indentation)
{
    std::vector<PhysicalDevice*> devices;
    m_instrument->getPhysicalDevices(devices);
    for (PhysicalDevice* device : devices) {
        Base::String name, unit;
        // Null means absent for these three, and the matching attribute is then left out. The
        // values belong to the device and must not be deleted here.
        const Base::Value* valueKind = nullptr;
        const Base::Value* minimum = nullptr;
        const Base::Value* maximum = nullptr;
        device->getInformation(name, valueKind, unit, minimum, maximum);
        instrumentIndent(out, indentation);
        out << "<PhysicalDevice";
        instrumentAttribute(out, "name", name);
        // Every present bound, 0 included, so that it reads back as a bound.
        if (minimum != nullptr) {
            instrumentAttribute(out, "minimum", valueText(*minimum));
        }
        if (maximum != nullptr) {
            instrumentAttribute(out, "maximum", valueText(*maximum));
        }
        instrumentAttribute(out, "unit", unit);
        if (valueKind != nullptr) {
            // A new visitor for each device, so a type name cannot carry over from the one before.
            PDValueVisitor visitor;
            valueKind->const_invite(visitor);
            instrumentAttribute(out, "valueType", visitor.getTypeName());
        }
        out << '>' << xmlLineEnd;
        int child = indentation + 2;
        trace(L"write <Device>");
        writeDevice(out, child, device);
        std::vector<Base::String> dependents;
        // Fetched only to decide whether there is anything to write; writeDependentDevices asks
        // the device again.
        device->getDependentDevices(dependents);
        if (!dependents.empty()) {
            trace(L"write <DependentDevice>");
            writeDependentDevices(out, child, device);
        }
        instrumentIndent(out, indentation);
        out << "</PhysicalDevice>" << xmlLineEnd;
    }
}

// An incomplete device is still written. The warning goes in front as an XML comment on its own
// line, which is why the indentation is written a second time for the element.
void XmlInstrumentWriter::writeDevice(std::ostream& out, int& indentation, PhysicalDevice* device)
{
    instrumentIndent(out, indentation);
    if (!device->isComplete()) {
        out << "<!-- WARNING: Device is marked as incomplete -->" << xmlLineEnd;
        instrumentIndent(out, indentation);
    }
    out << "<Device";
    instrumentAttribute(out, "name", device->getDevice());
    out << "/>" << xmlLineEnd;
}

void XmlInstrumentWriter::writeDependentDevices(std::ostream& out, int& indentation, PhysicalDevice* device)
{
    const Base::String own = device->getDevice();
    std::vector<Base::String> dependents;
    device->getDependentDevices(dependents);
    for (const Base::String& dependent : dependents) {
        // The device's own name already stands in the Device element, so it is not repeated as a
        // dependent. With own "A" and dependents "A", "B" only "B" is written.
        if (dependent == own) {
            continue;
        }
        instrumentIndent(out, indentation);
        out << "<DependentDevice";
        instrumentAttribute(out, "device", dependent);
        out << "/>" << xmlLineEnd;
    }
}

// Writes one of two forms. Without a reference the parameters stand inside the element. With one,
// the element holds just a CalibrationReference and the parameters go to a companion document,
// which is written and committed while the enclosing document is still open.
void XmlInstrumentWriter::writeCalibrationData(std::ostream& out, int& indentation, CalibrationData* data,
                                               bool supplemental)
{
    const Base::String reference = data->getCalibrationReference();
    Base::String name, type, variant;
    data->getInformation(name, type, variant);
    // Shared by the element here and the companion's root, so both carry the same name, type and
    // variant.
    const auto writeAttributes = [&](std::ostream& stream) {
        instrumentAttribute(stream, "name", name);
        instrumentAttribute(stream, "type", type);
        optionalAttribute(stream, "variant", variant);
    };
    instrumentIndent(out, indentation);
    out << "<CalibrationData";
    writeAttributes(out);
    out << '>' << xmlLineEnd;
    int child = indentation + 2;
    if (reference.empty()) {
        if (data->hasDeviceParameters()) {
            trace(L"write <DeviceParameter>");
            writeDeviceParameters(out, child, data, supplemental);
        }
        if (data->hasParameterSets()) {
            trace(L"write <ParameterSet>");
            writeParameterSets(out, child, data, supplemental);
        }
        instrumentIndent(out, indentation);
        out << "</CalibrationData>" << xmlLineEnd << xmlLineEnd;
        return;
    }

    // Only the part after the last slash is kept: "calib/a.xml" gives "a.xml". The same piece is
    // written as the URI and used for the companion's path, so the two must be changed together.
    const std::vector<Base::String> pieces = reference.tokenize(L'/', false);
    const Base::String lastPiece = pieces.empty() ? reference : pieces.back();
    instrumentIndent(out, child);
    out << "<CalibrationReference";
    instrumentAttribute(out, "calibrationURI", lastPiece);
    out << "/>" << xmlLineEnd;
    instrumentIndent(out, indentation);
    out << "</CalibrationData>" << xmlLineEnd << xmlLineEnd;

    // The companion goes where a reader of this document looks for the reference.
    Base::String companion = lastPiece;
    // Replaces the bare name in companion with the path to write to; m_directory has to be set by
    // write() before this.
    XmlPathAssigner().makeSpecFromPath(instrumentsKind, m_directory, companion);
    XmlOutputFile file(companion);
    std::ostream& document = file.getStream();
    writeDeclaration(document);
    document << "<CalibrationData";
    writeNamespaces(document);
    writeAttributes(document);
    document << '>' << xmlLineEnd;
    // The companion is a document of its own, so its indentation starts afresh, whatever the depth
    // of the referring element.
    int calibrationIndentation = 2;
    if (data->hasDeviceParameters()) {
        trace(L"write <DeviceParameters>");
        writeDeviceParameters(document, calibrationIndentation, data, supplemental);
    }
    if (data->hasParameterSets()) {
        trace(L"write <ParameterSet>");
        writeParameterSets(document, calibrationIndentation, data, supplemental);
    }
    document << "</CalibrationData>" << xmlLineEnd << xmlLineEnd;
    file.commit();
}

namespace {

// Common body of both writeDeviceParameters overloads, since calibration data and parameter sets
// hold the same kind of blocks. A block is written either as encoded data or as a transfer
// function with parameters, never as both.
void writeDeviceParameterBlocks(std::ostream& out, int indentation,
                                const std::map<Base::String, CalibrationDeviceParameters*>& blocks, bool supplemental)
{
    XmlInstrumentWriter::ValueVisitor visitor;
    for (const auto& entry : blocks) {
        CalibrationDeviceParameters* block = entry.second;
        // Applies in supplemental output only; a main document takes all blocks.
        if (supplemental && !block->isSupplemental()) {
            continue;
        }
        Base::String device;
        block->getDevice(device);
        instrumentIndent(out, indentation);
        out << "<DeviceParameters";
        instrumentAttribute(out, "device", device);
        out << '>' << xmlLineEnd;
        const int child = indentation + 2;
        instrumentIndent(out, child);
        const Base::String& content = block->getDataContent();
        // Content decides the form: when it is present, the transfer function and the parameters
        // of the block are not written.
        if (!content.empty()) {
            out << "<Data";
            // Also when empty: the calibration schema requires the attribute.
            instrumentAttribute(out, "format", block->getDataFormat());
            out << '>' << xmlLineEnd;
            // UTF-8, the encoding in which the calibration reader decodes data.
            const std::string encoded = encodeBase64Lines(content.getString(false));
            // Goes through the encoded text line by line to indent each one. For "AAAA" and
            // "BBBB", each ended by a newline, the pieces are the characters 0 to 4 and 5 to 9,
            // and the loop stops at start 10.
            size_t start = 0;
            while (start < encoded.size()) {
                size_t end = encoded.find('\n', start);
                // The piece includes its newline. A last line without one runs to the end of the
                // text, which also ends the loop.
                end = end == std::string::npos ? encoded.size() : end + 1;
                instrumentIndent(out, child + 2);
                out << encoded.substr(start, end - start);
                start = end;
            }
            instrumentIndent(out, child);
            out << "</Data>" << xmlLineEnd;
        } else {
            out << "<TransferFunction";
            // Written even when the name is empty, so a block without data always has this
            // element.
            instrumentAttribute(out, "name", block->getTransferFunction());
            out << "/>" << xmlLineEnd;
            std::vector<ValueUnit> parameters;
            block->getParameters(parameters);
            for (const ValueUnit& parameter : parameters) {
                // Has to come before getTypeName: the visitor is reused, and without this call it
                // would still give the type of the previous parameter.
                parameter.value.get().const_invite(visitor);
                instrumentIndent(out, child);
                out << "<Parameter";
                instrumentAttribute(out, "name", parameter.name);
                instrumentAttribute(out, "type", visitor.getTypeName());
                instrumentAttribute(out, "value", valueText(parameter.value.get()));
                instrumentAttribute(out, "unit", parameter.unit);
                out << "/>" << xmlLineEnd;
            }
        }
        instrumentIndent(out, indentation);
        out << "</DeviceParameters>" << xmlLineEnd << xmlLineEnd;
    }
}

}  // namespace

// Fetches the blocks of the calibration data itself; the overload below does the same for a
// parameter set.
void XmlInstrumentWriter::writeDeviceParameters(std::ostream& out, int& indentation, CalibrationData* data,
                                                bool supplemental)
{
    std::map<Base::String, CalibrationDeviceParameters*> blocks;
    data->getDeviceParameters(blocks);
    writeDeviceParameterBlocks(out, indentation, blocks, supplemental);
}

void XmlInstrumentWriter::writeDeviceParameters(std::ostream& out, int& indentation, CalibrationParameterSet* set,
                                                bool supplemental)
{
    std::map<Base::String, CalibrationDeviceParameters*> blocks;
    set->getDeviceParameters(blocks);
    writeDeviceParameterBlocks(out, indentation, blocks, supplemental);
}

// Handles the sets inside calibration data, where a set may be a mere reference. Such a set is
// written as a ParameterSetRef with name and variant and without its content; others go to the
// overload for set maps.
void XmlInstrumentWriter::writeParameterSets(std::ostream& out, int& indentation, CalibrationData* data,
                                             bool supplemental)
{
    ParameterSetMap sets;
    data->getParameterSets(sets);
    for (const auto& entry : sets) {
        CalibrationParameterSet* set = entry.second;
        if (!set->isReference()) {
            // The temporary one-entry map selects the other overload and lives until the call
            // returns, which keeps references and full sets in their common order.
            writeParameterSets(out, indentation, ParameterSetMap{{entry.first, set}}, supplemental);
            continue;
        }
        Base::String name, description, variant;
        set->getInformation(name, description, variant);
        instrumentIndent(out, indentation);
        out << "<ParameterSetRef";
        instrumentAttribute(out, "name", name);
        optionalAttribute(out, "variant", variant);
        out << "/>" << xmlLineEnd;
    }
}

// Writes full sets in the order of their keys, conditions before device parameters. The tag shows
// the name from getInformation, not the map key.
void XmlInstrumentWriter::writeParameterSets(std::ostream& out, int& indentation, const ParameterSetMap& sets,
                                             bool supplemental)
{
    for (const auto& entry : sets) {
        CalibrationParameterSet* set = entry.second;
        Base::String name, description, variant;
        set->getInformation(name, description, variant);
        instrumentIndent(out, indentation);
        out << "<ParameterSet";
        instrumentAttribute(out, "name", name);
        optionalAttribute(out, "description", description);
        optionalAttribute(out, "variant", variant);
        const bool conditions = set->hasConditions();
        const bool deviceParameters = set->hasDeviceParameters();
        // Nothing to nest, so the element closes itself and the loop goes on with the next set.
        if (!conditions && !deviceParameters) {
            out << "/>" << xmlLineEnd;
            continue;
        }
        out << '>' << xmlLineEnd;
        int child = indentation + 2;
        if (conditions) {
            trace(L"write <Condition>");
            writeConditions(out, child, set);
        }
        if (deviceParameters) {
            trace(L"write <DeviceParameters>");
            // The supplemental filter acts on the blocks, not on the set: a set whose blocks are
            // all filtered out still gets its opening and closing tags and its conditions.
            writeDeviceParameters(out, child, set, supplemental);
        }
        instrumentIndent(out, indentation);
        out << "</ParameterSet>" << xmlLineEnd << xmlLineEnd;
    }
}

// Each condition becomes one element with name, type, value and unit. The type is written beside
// the value because the text alone is ambiguous: 1 could be an integer or a string.
void XmlInstrumentWriter::writeConditions(std::ostream& out, int& indentation, CalibrationParameterSet* set)
{
    std::vector<ValueUnit> conditions;
    set->getConditions(conditions);
    ValueVisitor visitor;
    for (const ValueUnit& condition : conditions) {
        // Sets the type name for this condition; as with the parameters, the visitor is shared by
        // the whole loop.
        condition.value.get().const_invite(visitor);
        instrumentIndent(out, indentation);
        out << "<Condition";
        instrumentAttribute(out, "name", condition.name);
        instrumentAttribute(out, "type", visitor.getTypeName());
        instrumentAttribute(out, "value", valueText(condition.value.get()));
        instrumentAttribute(out, "unit", condition.unit);
        out << "/>" << xmlLineEnd;
    }
}

}  // namespace Store
