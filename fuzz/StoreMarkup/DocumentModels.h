// Models for the document fuzz targets: they keep what they are given, as a client would, and touch
// every value, so that a value the readers hand over in a bad state shows.
#ifndef FUZZ_STOREMARKUP_DOCUMENTMODELS_H
#define FUZZ_STOREMARKUP_DOCUMENTMODELS_H

#include "Support/RecordingWindows.h"

#include "Base/Values/Value.h"
#include "Store/Markup/Calibration/CalibrationData.h"
#include "Store/Markup/Calibration/CalibrationDeviceParameters.h"
#include "Store/Markup/Calibration/CalibrationParameterSet.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentFactory.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Instrument/ForeignDevice.h"
#include "Store/Markup/Instrument/ImageSet.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/InstrumentFactory.h"
#include "Store/Markup/Instrument/PhysicalDevice.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemExceptions.h"
#include "Store/Markup/ViewSystem/ViewSystemFactory.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/ExperimentStructureFactory.h"
#include "Store/Markup/Writing/ValueUnit.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace DocumentModels {

// Turns the value into text and returns the length of that text. The conversion makes the value
// read its own contents, so a half-built or dangling one is used at once and not merely stored.
// Callers add the result to a running length.
inline size_t touch(const Base::Value* value)
{
    // A null pointer ends the process here, which the fuzzer reports as a crash. A caller for
    // which null is a legal argument has to test for it first, as Instrument::addNewPhysicalDevice
    // does for its two limits.
    if (value == nullptr) {
        std::abort();
    }
    return value->toString().size();
}

// Remembers deployment parameters by name and nothing else: the strings that
// Structure::addNewExperimentElementInstance receives are dropped there, so the name, type and
// catalog getters answer with empty strings.
class Instance : public Store::ExperimentElementInstance {
public:
    void setDeploymentParameter(const Base::String& name, const Base::String& value) override
    {
        m_parameters[name] = value;
    }
    // An unknown name leaves value as the caller passed it. With Gain stored as 5, asking for Gain
    // sets value to 5, while asking for Offset changes nothing, so a caller must preset value to
    // notice an absent parameter.
    void getDeploymentParameter(Base::String& name, Base::String& value) const override
    {
        const auto found = m_parameters.find(name);
        if (found != m_parameters.end()) {
            value = found->second;
        }
    }
    Base::String getName() const override { return Base::String(); }
    Base::String getElementType() const override { return Base::String(); }
    Base::String getCatalogName() const override { return Base::String(); }
    std::vector<Base::String> getDeploymentParameterNames() const override { return {}; }

private:
    std::map<Base::String, Base::String> m_parameters;
};

class Structure : public Store::ExperimentStructure {
public:
    void addNewExperimentStructure(Store::ExperimentStructure* structure) override
    {
        // The unique_ptr in the vector takes the raw pointer over, so the caller must neither
        // delete the structure afterwards nor add the same one twice.
        m_included.emplace_back(structure);
    }
    Store::ExperimentElementInstance* addNewExperimentElementInstance(const Base::String&, const Base::String&,
                                                                      const Base::String&) override
    {
        // The instance is allocated on its own and the vector holds just a pointer to it, so the
        // address handed out stays valid when the vector grows. It ends with the Structure.
        m_instances.push_back(std::make_unique<Instance>());
        return m_instances.back().get();
    }
    void addNewConnection(const Base::String& sourceName, const Base::String& sourcePort,
                          const Base::String& destinationName, const Base::String& destinationPort,
                          const Base::String& colour) override
    {
        // A multimap, so one source port can lead to several destinations. Source A with port out,
        // destination B with port in and colour red are stored as key A.out and value B.inred; the
        // colour follows the port without a separator.
        m_connections.emplace(sourceName + L"." + sourcePort, destinationName + L"." + destinationPort + colour);
    }
    void addNewScript(const Base::String& name, const Base::String& code) override { m_scripts[name] = code; }
    const std::vector<Store::ExperimentStructure*> getExperimentStructure() const override { return {}; }
    int getExperimentStructureCount() const override { return static_cast<int>(m_included.size()); }
    const std::vector<Store::ExperimentElementInstance*> getExperimentElementInstance() const override { return {}; }
    int getExperimentElementInstanceCount() const override { return static_cast<int>(m_instances.size()); }
    std::multimap<Base::String, Base::String> getConnections() const override { return m_connections; }
    std::map<Base::String, Base::String> getScriptCode() const override { return m_scripts; }
    void getExperimentStructureInfo(Base::String&, Base::String&, Base::String&, Base::String&) const override { }

private:
    std::vector<std::unique_ptr<Store::ExperimentStructure>> m_included;
    std::vector<std::unique_ptr<Instance>> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
    std::map<Base::String, Base::String> m_scripts;
};

class StructureFactory : public Store::ExperimentStructureFactory {
public:
    Store::ExperimentStructure* createExperimentStructure(const Base::String&, const Base::String&, const Base::String&,
                                                          const Base::String&, const Base::String&,
                                                          const Base::String&) override
    {
        // The caller owns the new structure until it passes it on, for instance to
        // Experiment::addExperimentStructure, which takes it over.
        return new Structure;
    }
};

// Parameter values are touched and then let go: only the lengths of their texts are added up, so
// no pointer to a Base::Value is held after the call and ownership stays with the caller.
class DeviceParameters : public Store::CalibrationDeviceParameters {
public:
    void getDevice(Base::String&) override { }
    void addNewParameter(const Base::String&, const Base::Value* value, const Base::Value* minimum,
                         const Base::Value* maximum, const Base::String&) override
    {
        // All three pointers must be set, since touch aborts on null. The limits of a physical
        // device differ in this: there a missing minimum or maximum is allowed.
        m_length += touch(value) + touch(minimum) + touch(maximum);
    }
    void setTransferFunction(const Base::String& name) override { m_text = name; }
    bool hasTransferFunction() override { return false; }
    bool isSupplemental() override { return false; }
    void setSupplemental(bool) override { }
    void getParameters(std::vector<Store::ValueUnit>&) override { }
    bool hasParameters() override { return false; }
    int getParameterCount() override { return 0; }
    const Base::String& getTransferFunction() override { return m_text; }
    const Base::String& getDataFormat() override { return m_text; }
    const Base::String& getDataContent() override { return m_text; }
    void setDataFormat(const Base::String& format) override { m_text = format; }
    void setDataContent(const Base::String& content) override { m_text = content; }

private:
    // Shared by the transfer function, the data format and the data content: each of their setters
    // overwrites it and each of their getters returns it. After setDataFormat with hex and then
    // setDataContent with 0A, getDataFormat returns 0A too. The getters return references, so the
    // string has to be a member that outlives the call.
    Base::String m_text;
    size_t m_length = 0;
};

// Conditions are touched and not kept, like the parameters of DeviceParameters, while blocks of
// device parameters are kept so that the caller can go on filling them. The has getters answer
// false, so a caller that asks first does not go on to the getters that fill nothing in.
class ParameterSet : public Store::CalibrationParameterSet {
public:
    bool isReference() override { return false; }
    void setUnbound() override { }
    void getInformation(Base::String&, Base::String&, Base::String&) override { }
    Base::String getSourceFile() override { return Base::String(); }
    int getSourceKind() override { return 0; }
    void addNewCondition(const Base::String&, const Base::Value* value, const Base::String&, const Base::Value* minimum,
                         const Base::Value* maximum) override
    {
        m_length += touch(value) + touch(minimum) + touch(maximum);
    }
    Store::CalibrationDeviceParameters* addNewDeviceParameters(const Base::String&) override
    {
        // The device name is ignored, so two calls with the same name give two separate blocks,
        // and the first pointer stays valid beside the second.
        m_blocks.push_back(std::make_unique<DeviceParameters>());
        return m_blocks.back().get();
    }
    bool hasConditions() override { return false; }
    void getConditions(std::vector<Store::ValueUnit>&) override { }
    bool hasDeviceParameters() override { return false; }
    void getDeviceParameters(std::map<Base::String, Store::CalibrationDeviceParameters*>&) override { }

private:
    std::vector<std::unique_ptr<DeviceParameters>> m_blocks;
    size_t m_length = 0;
};

// Calibration content can hang in two places: in blocks directly on the data, and in parameter
// sets that own blocks of their own. Freeing this object frees both levels, so pointers from
// either add method end with it.
class CalibrationData : public Store::CalibrationData {
public:
    Store::CalibrationDeviceParameters* addNewDeviceParameters(const Base::String&) override
    {
        m_blocks.push_back(std::make_unique<DeviceParameters>());
        return m_blocks.back().get();
    }
    Store::CalibrationParameterSet* addNewParameterSet(const Base::String&, const Base::String&,
                                                       const Base::String&) override
    {
        m_sets.push_back(std::make_unique<ParameterSet>());
        return m_sets.back().get();
    }
    void addNewParameterSetRef(const Base::String&, const Base::String&) override { }
    void getInformation(Base::String&, Base::String&, Base::String&) override { }
    void setCalibrationReference(const Base::String& path) override { m_reference = path; }
    Base::String getCalibrationReference() override { return m_reference; }
    Base::String getSourceFile() override { return Base::String(); }
    int getSourceKind() override { return 0; }
    bool hasDeviceParameters() override { return false; }
    void getDeviceParameters(std::map<Base::String, Store::CalibrationDeviceParameters*>&) override { }
    bool hasParameterSets() override { return false; }
    void getParameterSets(std::map<Base::String, Store::CalibrationParameterSet*>&) override { }

private:
    Base::String m_reference;
    std::vector<std::unique_ptr<DeviceParameters>> m_blocks;
    std::vector<std::unique_ptr<ParameterSet>> m_sets;
};

class ImageSet : public Store::ImageSet {
public:
    void getInformation(Base::String&, Base::String&, Base::String&) override { }
    void addNewImage(const Base::String& oifURI) override { m_images.push_back(oifURI); }
    // Replaces whatever the caller's vector held, whereas View::getProcessors and
    // ViewSystem::getViews append to it.
    void getImages(std::vector<Base::String>& images) override { images = m_images; }
    bool hasImages() override { return !m_images.empty(); }

private:
    std::vector<Base::String> m_images;
};

class ForeignDevice : public Store::ForeignDevice {
public:
    void addNewExperimentElement(const Base::String& elementType) override { m_elements.push_back(elementType); }
    void getInformation(Base::String&, Base::String&, Store::Instrument::Value&, int32_t&, int32_t&, int32_t&,
                        Store::Instrument::Direction&) override
    {
    }
    int32_t getExperimentElementCount() override { return static_cast<int32_t>(m_elements.size()); }
    // The index is not looked at, so an out-of-range one gives the same empty string as a valid
    // one.
    Base::String getExperimentElement(int32_t) override { return Base::String(); }

private:
    std::vector<Base::String> m_elements;
};

// Owns its two limit values, while the conditions and device parameters above only look at theirs.
// Either limit may be null and then comes back as null from getInformation.
class PhysicalDevice : public Store::PhysicalDevice {
public:
    // Both pointers are taken over, so the caller must pass heap objects that it no longer frees,
    // and two different ones, since each unique_ptr deletes its own.
    PhysicalDevice(Base::Value* minimum, Base::Value* maximum) : m_minimum(minimum), m_maximum(maximum) { }
    void setDevice(const Base::String& device) override { m_device = device; }
    void addNewDependentDevice(const Base::String& device) override { m_dependents.push_back(device); }
    // Fills in the two limits and leaves the other outputs as they came. The pointers are lent:
    // they last as long as the device and must not be deleted.
    void getInformation(Base::String&, const Base::Value*&, Base::String&, const Base::Value*& minimum,
                        const Base::Value*& maximum) override
    {
        minimum = m_minimum.get();
        maximum = m_maximum.get();
    }
    Base::String getDevice() override { return m_device; }
    void getDependentDevices(std::vector<Base::String>& devices) override { devices = m_dependents; }
    bool hasDependentDevices() override { return !m_dependents.empty(); }
    int getDependentDeviceCount() override { return static_cast<int>(m_dependents.size()); }
    bool isComplete() override { return true; }

private:
    std::unique_ptr<Base::Value> m_minimum, m_maximum;
    Base::String m_device;
    std::vector<Base::String> m_dependents;
};

// The root of a tree: devices, calibration data, parameter sets and image sets are owned through
// vectors of unique_ptr, and the add methods that return a pointer lend it for further filling.
// Deleting the instrument ends all of those pointers.
class Instrument : public Store::Instrument {
public:
    Store::PhysicalDevice* addNewPhysicalDevice(const Base::String&, const Base::Value* valueKind, const Base::String&,
                                                Base::Value* minimum, Base::Value* maximum) override
    {
        // The value kind is required and goes straight to touch, while an absent limit counts as
        // 0. With a kind whose text has 6 characters, a minimum whose text has 3 and no maximum,
        // m_length grows by 9.
        m_length += touch(valueKind) + (minimum ? touch(minimum) : 0) + (maximum ? touch(maximum) : 0);
        // From here on the device owns minimum and maximum, so the caller must not free them. The
        // value kind is not taken over.
        m_physical.push_back(std::make_unique<PhysicalDevice>(minimum, maximum));
        return m_physical.back().get();
    }
    // Value and Direction are the types inherited from Store::Instrument. Inside this class a bare
    // Value is therefore not Base::Value, which has to be written in full as in
    // addNewPhysicalDevice.
    Store::ForeignDevice* addNewForeignDevice(const Base::String&, const Base::String&, const Value&, int32_t, int32_t,
                                              int32_t, const Direction&) override
    {
        m_foreign.push_back(std::make_unique<ForeignDevice>());
        return m_foreign.back().get();
    }
    Store::CalibrationData* addNewCalibrationData(const Base::String&, const Base::String&,
                                                  const Base::String&) override
    {
        m_calibration.push_back(std::make_unique<CalibrationData>());
        return m_calibration.back().get();
    }
    Store::CalibrationParameterSet* addNewParameterSet(const Base::String& name, const Base::String&,
                                                       const Base::String&) override
    {
        m_sets.push_back(std::make_unique<ParameterSet>());
        // A repeated name moves the map entry to the newest set. The older set stays owned by
        // m_sets, so a pointer to it handed out earlier remains valid. The name indexes in View
        // and ViewSystem do the opposite and keep the first object of a name.
        m_setsByName[name] = m_sets.back().get();
        return m_sets.back().get();
    }
    // Keyed by type with the name as value, the reverse of the argument order. Two boards of one
    // type are both kept, as this is a multimap.
    void addNewBoard(const Base::String& name, const Base::String& type) override { m_boards.emplace(type, name); }
    void getImageSets(std::vector<Store::ImageSet*>&) override { }
    Store::ImageSet* addNewImageSet(const Base::String&, const Base::String&, const Base::String&) override
    {
        m_imageSets.push_back(std::make_unique<ImageSet>());
        return m_imageSets.back().get();
    }
    void getInformation(Base::String&, Base::String&, Base::String&, Base::String&, Base::String&, Base::String&,
                        Base::String&) override
    {
    }
    bool hasPhysicalDevices() override { return false; }
    void getBoardMap(std::map<uint32_t, Base::String>&) override { }
    void getPhysicalDevices(std::vector<Store::PhysicalDevice*>&) override { }
    bool hasForeignDevices() override { return false; }
    void getForeignDevices(std::vector<Store::ForeignDevice*>&) override { }
    bool hasCalibrationData() override { return false; }
    void getCalibrationData(std::vector<Store::CalibrationData*>&) override { }
    bool hasParameterSets() override { return false; }
    // Gives out the map itself and not a copy, so a caller's changes take effect here. The map
    // does not own the sets it points to; m_sets frees them.
    std::map<Base::String, Store::CalibrationParameterSet*>& getParameterSets() override { return m_setsByName; }

private:
    size_t m_length = 0;
    std::vector<std::unique_ptr<PhysicalDevice>> m_physical;
    std::vector<std::unique_ptr<ForeignDevice>> m_foreign;
    std::vector<std::unique_ptr<CalibrationData>> m_calibration;
    std::vector<std::unique_ptr<ParameterSet>> m_sets;
    std::map<Base::String, Store::CalibrationParameterSet*> m_setsByName;
    std::multimap<Base::String, Base::String> m_boards;
    std::vector<std::unique_ptr<ImageSet>> m_imageSets;
};

class InstrumentFactory : public Store::InstrumentFactory {
public:
    virtual ~InstrumentFactory() = default;
    Store::Instrument* createInstrument(const Base::String&, const Base::String&, const Base::String&,
                                        const Base::String&, const Base::String&, const Base::String&,
                                        const Base::String&) override
    {
        // Ownership passes to the caller, as the factory keeps no list of what it has made.
        return new Instrument;
    }
};

// An experiment that keeps what the reader gives it; its parameters go to `setter`.
class Experiment : public Store::Experiment {
public:
    explicit Experiment(Store::ExperimentElementParameterSetter& setter) : m_setter(setter) { }

    // Windows and groups are created by m_windows, and the count getters below read its lists, so
    // creating and counting work on the same data.
    Store::Window* createWindow(const Base::String& name, const Base::String& caption) override
    {
        return m_windows.createWindow(name, caption);
    }
    Store::WindowGroup* createWindowGroup(const Base::String& name, const Base::String& caption,
                                          const Base::String& icon, const Base::String& primaryWindow) override
    {
        return m_windows.createWindowGroup(name, caption, icon, primaryWindow);
    }
    void getWindows(std::vector<Store::Window*>& windows) override { m_windows.getWindows(windows); }
    int getWindowCount() override { return static_cast<int>(m_windows.windows.size()); }
    void getWindowGroups(std::vector<Store::WindowGroup*>& groups) override { m_windows.getWindowGroups(groups); }
    int getWindowGroupCount() override { return static_cast<int>(m_windows.windowGroups.size()); }
    void addScriptURI(const Base::String& fileSpec) override { m_texts.push_back(fileSpec); }
    void setViewSystemParametersURI(const Base::String& fileSpec) override { m_viewSystemParametersURI = fileSpec; }
    void addExperimentStructureParametersURI(const Base::String& path) override { m_texts.push_back(path); }
    void addExperimentStructure(Store::ExperimentStructure* structure) override
    {
        // A null structure counts as a fault of the reader, so the process stops at the call that
        // brought it and not at some later use.
        if (structure == nullptr) {
            std::abort();
        }
        m_structures.emplace_back(structure);
    }
    // reset frees the view system set before, so a second call is allowed, but pointers into the
    // earlier system end with it. Null is accepted and leaves the experiment without one. The
    // system already held must not be passed again, as reset would delete it.
    void setViewSystem(Store::ViewSystem* viewSystem) override { m_viewSystem.reset(viewSystem); }
    void addInstrument(const Base::String& name, const Base::String& dataSet, const Base::String& parameterSet,
                       const Base::String& dataSetVariant, const Base::String& parameterSetVariant) override
    {
        // The index operator makes an empty record for a new name and finds the existing one for a
        // known name, so naming an instrument twice leaves one entry with the four fields of the
        // second call.
        Store::InstrumentCalibrationInfo& info = m_instruments[name];
        info.dataSet = dataSet;
        info.parameterSet = parameterSet;
        info.dataSetVariant = dataSetVariant;
        info.parameterSetVariant = parameterSetVariant;
    }
    void getExperimentInfo(Base::String&, Base::String&, Base::String&, Base::String&, Base::String&, Base::String&,
                           Base::String&) override
    {
    }
    void reservedOperation1() override { }
    Store::ViewSystem* getViewSystem() override { return m_viewSystem.get(); }
    const Base::String& getViewSystemParametersURI() override { return m_viewSystemParametersURI; }
    std::vector<Base::String> getScriptURIs() override { return m_texts; }
    void reservedOperation2() override { }
    std::vector<Store::ExperimentStructure*> getExperimentStructures() override { return {}; }
    void reservedOperation3() override { }
    Store::ExperimentElementParameterSetter* getExperimentElementParameterSetter() override { return &m_setter; }
    std::map<Base::String, Store::InstrumentCalibrationInfo> getInstruments() override { return m_instruments; }
    bool needsWriting() override { return false; }

private:
    Store::ExperimentElementParameterSetter& m_setter;
    // Must stay above m_windows: members are initialised in the order of their declaration, and
    // m_windows is built from this log.
    CallLog m_calls;
    RecordingWindows m_windows{m_calls};
    // Holds script URIs and structure-parameter URIs in the order they arrive, so getScriptURIs
    // returns the two kinds together.
    std::vector<Base::String> m_texts;
    Base::String m_viewSystemParametersURI;
    std::vector<std::unique_ptr<Store::ExperimentStructure>> m_structures;
    std::unique_ptr<Store::ViewSystem> m_viewSystem;
    std::map<Base::String, Store::InstrumentCalibrationInfo> m_instruments;
};

// Passes one setter on to the experiments it makes, so parameters of successive experiments reach
// the same object. Only references to it are kept, so the setter must outlive the factory and the
// experiments. The caller deletes each experiment.
class ExperimentFactory : public Store::ExperimentFactory {
public:
    explicit ExperimentFactory(Store::ExperimentElementParameterSetter& setter) : m_setter(setter) { }

    Store::Experiment* createExperiment(const Base::String&, const Base::String&, const Base::String&,
                                        const Base::String&, const Base::String&, const Base::String&,
                                        const Base::String&, Store::Project*) override
    {
        return new Experiment(m_setter);
    }

private:
    Store::ExperimentElementParameterSetter& m_setter;
};

// A view system that makes the views and processors that a parameters document names as it looks them up,
// except names starting with "missing", which throw the not-found exceptions, and names starting with
// "null", which it does not know.
inline bool startsWith(const Base::String& text, const wchar_t* prefix)
{
    // compare cuts the range down to the length of the text, so a text shorter than the prefix is
    // merely unequal: mis does not start with missing, missingView does, and an empty text matches
    // neither of the prefixes used here.
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

// One type serves three lookups: it is caught by a handler for any of its three bases, so
// findView, findProcessor and setParameterValue can all throw it. The three getters return the
// same name, whichever kind of object was sought.
class NotFound : public Store::ViewNotFoundException,
                 public Store::ProcessorNotFoundException,
                 public Store::ProcessorParameterNotFoundException {
public:
    // Base::Exception is not in the list of direct bases, so it can be initialised here only as a
    // virtual base, which the most derived class has to do itself.
    explicit NotFound(const Base::String& name) : Base::Exception(L"not found: " + name), m_name(name) { }
    Base::String getViewName() const override { return m_name; }
    Base::String getProcessorName() const override { return m_name; }
    Base::String getParameterName() const override { return m_name; }

private:
    Base::String m_name;
};

// The common store behind the attribute methods of Processor, Controller and View, which forward
// to it. Setting a name again replaces its value.
class Attributes {
public:
    void setAttribute(const Base::String& name, const Base::String& value) { m_attributes[name] = value; }
    // An absent attribute and one set to an empty string give the same result; getAttributeNames
    // tells them apart.
    Base::String getAttribute(const Base::String& name) const
    {
        const auto found = m_attributes.find(name);
        return found == m_attributes.end() ? Base::String() : found->second;
    }
    // Appends to what the vector already holds, in the sorted order of the map and not in the
    // order of setting.
    void getAttributeNames(std::vector<Base::String>& names) const
    {
        for (const auto& entry : m_attributes) {
            names.push_back(entry.first);
        }
    }

private:
    std::map<Base::String, Base::String> m_attributes;
};

class Processor : public Store::Processor {
public:
    // The type comes first here, while View and Controller take the name first. Both are strings,
    // so swapped arguments would compile and leave the processor indexed under its type.
    Processor(const Base::String& type, const Base::String& name) : m_type(type), m_name(name) { }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        m_attributes.setAttribute(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return m_attributes.getAttribute(name); }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    void setExperimentElement(const Base::String& experimentElement) override
    {
        m_experimentElement = experimentElement;
    }
    const Base::String& getExperimentElement() override { return m_experimentElement; }
    void setCloneable(bool cloneable) override { m_cloneable = cloneable; }
    bool isCloneable() override { return m_cloneable; }
    void getAttributeNames(std::vector<Base::String>& names) override { m_attributes.getAttributeNames(names); }
    void getParameters(std::vector<Store::ViewSystemParameter*>&) override { }
    void setParameterValue(const Base::String& name, const Base::Value& value) override
    {
        // Tested before the value is touched, so a refused parameter leaves m_length as it was.
        // The prefix null has no special meaning here: missingGain throws, while nullGain is
        // touched just like Gain.
        if (startsWith(name, L"missing")) {
            throw NotFound(name);
        }
        m_length += name.size() + touch(&value);
    }

private:
    Attributes m_attributes;
    Base::String m_type, m_name, m_experimentElement;
    bool m_cloneable = true;
    size_t m_length = 0;
};

// Controllers are not looked up by name, so View keeps them in a plain list, where two of the same
// name stand side by side.
class Controller : public Store::Controller {
public:
    Controller(const Base::String& name, const Base::String& type) : m_name(name), m_type(type) { }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        m_attributes.setAttribute(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return m_attributes.getAttribute(name); }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    void setExperimentElement(const Base::String& experimentElement) override
    {
        m_experimentElement = experimentElement;
    }
    const Base::String& getExperimentElement() override { return m_experimentElement; }
    void getAttributeNames(std::vector<Base::String>& names) override { m_attributes.getAttributeNames(names); }

private:
    Attributes m_attributes;
    Base::String m_name, m_type, m_experimentElement;
};

// Owns its processors and controllers. A processor is entered twice, in the owning list and in the
// index by name. The index holds bare pointers to objects of the list, so code that removes a
// processor must remove it from both.
class View : public Store::View {
public:
    View(const Base::String& name, const Base::String& type) : m_name(name), m_type(type) { }

    void setAttribute(const Base::String& name, const Base::String& value) override
    {
        m_attributes.setAttribute(name, value);
    }
    Base::String getAttribute(const Base::String& name) override { return m_attributes.getAttribute(name); }
    void addProcessor(Store::Processor* processor) override
    {
        // Null has to stop here, because the pointer is followed for its name a few lines below.
        if (processor == nullptr) {
            std::abort();
        }
        m_processors.emplace_back(processor);
        // emplace does nothing when the name is already there. After two processors named P are
        // added, getProcessors lists both and findProcessor returns the first.
        m_processorsByName.emplace(processor->getName(), processor);
    }
    void addController(Store::Controller* controller) override
    {
        if (controller == nullptr) {
            std::abort();
        }
        m_controllers.emplace_back(controller);
    }
    const Base::String& getName() override { return m_name; }
    const Base::String& getType() override { return m_type; }
    const Base::String& getSource() override { return m_none; }
    const Base::String& getTarget() override { return m_none; }
    void reservedOperation1() override { }
    void reservedOperation2() override { }
    void getAttributeNames(std::vector<Base::String>& names) override { m_attributes.getAttributeNames(names); }
    void getProcessors(std::vector<Store::Processor*>& processors) override
    {
        for (const auto& processor : m_processors) {
            processors.push_back(processor.get());
        }
    }
    void getControllers(std::vector<Store::Controller*>& controllers) override
    {
        for (const auto& controller : m_controllers) {
            controllers.push_back(controller.get());
        }
    }
    Store::Processor* findProcessor(Base::String name) override
    {
        // Both prefixes are tested before the index, so they win even over a processor that
        // addProcessor has stored under such a name.
        if (startsWith(name, L"missing")) {
            throw NotFound(name);
        }
        if (startsWith(name, L"null")) {
            return nullptr;
        }
        // By name, not by a walk: a document of thousands of entries would take seconds a run.
        const auto found = m_processorsByName.find(name);
        if (found != m_processorsByName.end()) {
            return found->second;
        }
        // The new processor is entered like an added one, so the next lookup of this name returns
        // the same object and the list does not grow again. The bare pointer in the index stays
        // good when the list grows, as only the unique_ptrs move.
        m_processors.push_back(std::make_unique<Processor>(L"Found", name));
        m_processorsByName.emplace(name, m_processors.back().get());
        return m_processors.back().get();
    }

private:
    Attributes m_attributes;
    Base::String m_name, m_type, m_none;
    std::vector<std::unique_ptr<Store::Processor>> m_processors;
    // The first processor of each name, as a walk of the list would find it.
    std::map<Base::String, Store::Processor*> m_processorsByName;
    std::vector<std::unique_ptr<Store::Controller>> m_controllers;
};

// Views enter the list in two ways: through addView, and through findView for a name not seen
// before. Both also update the index, so a later lookup finds either kind.
class ViewSystem : public Store::ViewSystem {
public:
    void addView(Store::View* view) override
    {
        if (view == nullptr) {
            std::abort();
        }
        m_views.emplace_back(view);
        // The raw pointer is still good after the line above, which moved ownership but not the
        // object. Of two views with one name the index keeps the first, while the list owns both.
        m_viewsByName.emplace(view->getName(), view);
    }
    void getViews(std::vector<Store::View*>& views) override
    {
        for (const auto& view : m_views) {
            views.push_back(view.get());
        }
    }
    Store::View* findView(Base::String name) override
    {
        if (startsWith(name, L"missing")) {
            throw NotFound(name);
        }
        if (startsWith(name, L"null")) {
            return nullptr;
        }
        const auto found = m_viewsByName.find(name);
        if (found != m_viewsByName.end()) {
            return found->second;
        }
        // The new view starts without processors, and findProcessor on it makes those in the same
        // way. Looking up view Z and then its processor P thus succeeds with no earlier addView or
        // addProcessor.
        m_views.push_back(std::make_unique<View>(name, L"Found"));
        m_viewsByName.emplace(name, m_views.back().get());
        return m_views.back().get();
    }
    void reservedOperation1() override { }
    void reservedOperation2() override { }

private:
    std::vector<std::unique_ptr<Store::View>> m_views;
    // The first view of each name, as a walk of the list would find it.
    std::map<Base::String, Store::View*> m_viewsByName;
};

// One object plays four factory roles. The three getters return this, converted to the base that
// is wanted, so those factories live exactly as long as this object and the caller must not delete
// them.
class ViewSystemFactory : public Store::ViewSystemFactory,
                          public Store::ViewFactory,
                          public Store::ProcessorFactory,
                          public Store::ControllerFactory {
public:
    Store::ViewSystem* createViewSystem(Base::String, Base::String) override { return new ViewSystem; }
    Store::ViewFactory* getViewFactory() override { return this; }
    Store::ProcessorFactory* getProcessorFactory() override { return this; }
    Store::ControllerFactory* getControllerFactory() override { return this; }
    Store::View* createView(const Base::String& name, const Base::String& type, const Base::String&,
                            const Base::String&, const Base::String&) override
    {
        return new View(name, type);
    }
    // Takes the type before the name, while createView and createController take the name first.
    // What the create methods return belongs to the caller until addView, addProcessor,
    // addController or setViewSystem takes it over.
    Store::Processor* createProcessor(const Base::String& type, const Base::String& name) override
    {
        return new Processor(type, name);
    }
    void reservedOperation1() override { }
    Store::Controller* createController(const Base::String& name, const Base::String& type) override
    {
        return new Controller(name, type);
    }
};

}  // namespace DocumentModels

#endif
