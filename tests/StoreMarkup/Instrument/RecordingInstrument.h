/*
 * Implements the store's instrument interfaces in memory, so that a test can compare the calls
 * made by a reader with those that built an instrument. The factory makes an instrument, and the
 * instrument makes and owns its devices, image sets, parameter sets and calibration data. They
 * write to one log that they hold by reference, so the log has to outlive them. The add and set
 * methods append an entry and store the data; the getters log nothing, so writing a document
 * through them leaves the log as it was.
 */
#ifndef TESTS_STOREMARKUP_INSTRUMENT_RECORDINGINSTRUMENT_H
#define TESTS_STOREMARKUP_INSTRUMENT_RECORDINGINSTRUMENT_H

// Instruments for the instrument-document tests: every call that fills them goes to a shared call
// log, and what they were given is kept in the order given, so that the writer can walk it.

#include "Store/Markup/Instrument/ForeignDevice.h"
#include "Store/Markup/Instrument/ImageSet.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/InstrumentFactory.h"
#include "Store/Markup/Instrument/PhysicalDevice.h"

#include "Support/RecordingCalibration.h"

#include <memory>
#include <string>
#include <vector>

// An image set that keeps its attributes as text, the board type included. An empty ordinal number
// means that none was given.
class RecordingImageSet : public Store::ImageSet {
public:
    RecordingImageSet(CallLog& log, const Base::String& name, const Base::String& boardType,
                      const Base::String& ordinalNumber)
        : m_log(log), m_name(name), m_boardType(boardType), m_ordinalNumber(ordinalNumber)
    {
    }

    void getInformation(Base::String& name, Base::String& boardType, Base::String& ordinalNumber) override
    {
        name = m_name;
        boardType = m_boardType;
        ordinalNumber = m_ordinalNumber;
    }
    void addNewImage(const Base::String& oifURI) override
    {
        // The entry starts with the name of the set, which tells apart the calls on different sets
        // in the shared log.
        m_log.push_back(utf8(m_name) + ".addNewImage(" + utf8(oifURI) + ")");
        m_images.push_back(oifURI);
    }
    // Replaces what the vector held, unlike the getters of the instrument, which append to it.
    void getImages(std::vector<Base::String>& images) override { images = m_images; }
    bool hasImages() override { return !m_images.empty(); }

private:
    CallLog& m_log;
    Base::String m_name, m_boardType, m_ordinalNumber;
    std::vector<Base::String> m_images;
};

// Keeps the numbers and enumeration values exactly as given, without checking a range or that the
// minimum lies below the maximum. Bounds of 0 are ordinary values here.
class RecordingForeignDevice : public Store::ForeignDevice {
public:
    RecordingForeignDevice(CallLog& log, const Base::String& name, const Base::String& driver,
                           Store::Instrument::Value alignment, int32_t minimum, int32_t maximum, int32_t resolution,
                           Store::Instrument::Direction direction)
        : m_log(log), m_name(name), m_driver(driver), m_alignment(alignment), m_minimum(minimum), m_maximum(maximum),
          m_resolution(resolution), m_direction(direction)
    {
    }

    void addNewExperimentElement(const Base::String& elementType) override
    {
        m_log.push_back(utf8(m_name) + ".addNewExperimentElement(" + utf8(elementType) + ")");
        m_elements.push_back(elementType);
    }
    void getInformation(Base::String& name, Base::String& driver, Store::Instrument::Value& alignment, int32_t& minimum,
                        int32_t& maximum, int32_t& resolution, Store::Instrument::Direction& direction) override
    {
        name = m_name;
        driver = m_driver;
        alignment = m_alignment;
        minimum = m_minimum;
        maximum = m_maximum;
        resolution = m_resolution;
        direction = m_direction;
    }
    int32_t getExperimentElementCount() override { return static_cast<int32_t>(m_elements.size()); }
    // An index outside the list throws std::out_of_range; a negative one turns into a very large
    // size_t and is caught the same way.
    Base::String getExperimentElement(int32_t index) override { return m_elements.at(static_cast<size_t>(index)); }

private:
    CallLog& m_log;
    Base::String m_name, m_driver;
    Store::Instrument::Value m_alignment;
    int32_t m_minimum, m_maximum, m_resolution;
    Store::Instrument::Direction m_direction;
    std::vector<Base::String> m_elements;
};

// Owns its value kind and bounds. Values and dependent devices are stored unchecked, so that a
// test can give the writer unusual combinations.
class RecordingPhysicalDevice : public Store::PhysicalDevice {
public:
    // The kind is cloned and stays with the caller, so it must not be null. The bounds are taken
    // over and deleted with the device, so they must come from new and belong to nobody else;
    // either may be null for a missing bound.
    RecordingPhysicalDevice(CallLog& log, const Base::String& name, const Base::Value* valueKind,
                            const Base::String& unit, Base::Value* minimum, Base::Value* maximum)
        : m_log(log), m_name(name), m_valueKind(valueKind->clone()), m_unit(unit), m_minimum(minimum),
          m_maximum(maximum)
    {
    }

    // A second call replaces the device, but both calls stay in the log.
    void setDevice(const Base::String& device) override
    {
        m_log.push_back(utf8(m_name) + ".setDevice(" + utf8(device) + ")");
        m_device = device;
    }
    void addNewDependentDevice(const Base::String& device) override
    {
        m_log.push_back(utf8(m_name) + ".addNewDependentDevice(" + utf8(device) + ")");
        // Duplicates are kept, even the name of the device itself; leaving that one out is up to
        // the writer, and a test relies on this.
        m_dependents.push_back(device);
    }
    // The pointers handed out still belong to this object and are valid only while it lives. A
    // missing bound is given as null.
    void getInformation(Base::String& name, const Base::Value*& valueKind, Base::String& unit,
                        const Base::Value*& minimum, const Base::Value*& maximum) override
    {
        name = m_name;
        valueKind = m_valueKind.get();
        unit = m_unit;
        minimum = m_minimum.get();
        maximum = m_maximum.get();
    }
    Base::String getDevice() override { return m_device; }
    void getDependentDevices(std::vector<Base::String>& devices) override { devices = m_dependents; }
    bool hasDependentDevices() override { return !m_dependents.empty(); }
    int getDependentDeviceCount() override { return static_cast<int>(m_dependents.size()); }
    bool isComplete() override { return complete; }

    // Set directly by tests, without a log entry; isComplete reports it to the writer.
    bool complete = true;

private:
    CallLog& m_log;
    Base::String m_name;
    std::unique_ptr<Base::Value> m_valueKind;
    Base::String m_unit;
    std::unique_ptr<Base::Value> m_minimum, m_maximum;
    Base::String m_device;
    std::vector<Base::String> m_dependents;
};

// Children are held through unique_ptr, so the pointers returned by the add methods stay valid
// while the vectors grow, and end with the instrument.
class RecordingInstrument : public Store::Instrument {
public:
    // The description comes before the manufacturer here, but after it in getInformation. All
    // parameters are strings, so the compiler does not notice a swap.
    RecordingInstrument(CallLog& log, const Base::String& name, const Base::String& version, const Base::String& type,
                        const Base::String& description, const Base::String& manufacturer,
                        const Base::String& communication, const Base::String& fileName)
        : m_log(log), m_name(name), m_version(version), m_type(type), m_description(description),
          m_manufacturer(manufacturer), m_communication(communication), m_fileName(fileName)
    {
        ++alive();
    }
    ~RecordingInstrument() override { --alive(); }

    // How many recording instruments exist: a failed read must leave none behind.
    static int& alive()
    {
        // A static inside an inline member function is one object for the whole program, even if
        // several source files include this header.
        static int count = 0;
        return count;
    }

    Store::PhysicalDevice* addNewPhysicalDevice(const Base::String& name, const Base::Value* valueKind,
                                                const Base::String& unit, Base::Value* minimum,
                                                Base::Value* maximum) override
    {
        // The bounds are described before the device takes them over. A null bound is passed to
        // describeValue like any other.
        m_log.push_back("addNewPhysicalDevice(" + utf8(name) + ", " + describeValue(valueKind) + ", " + utf8(unit) +
                        ", " + describeValue(minimum) + ", " + describeValue(maximum) + ")");
        m_physical.push_back(std::make_unique<RecordingPhysicalDevice>(m_log, name, valueKind, unit, minimum, maximum));
        return m_physical.back().get();
    }
    Store::ForeignDevice* addNewForeignDevice(const Base::String& name, const Base::String& driver,
                                              const Value& alignment, int32_t minimum, int32_t maximum,
                                              int32_t resolution, const Direction& direction) override
    {
        // The alignment and the direction are logged as the numbers of their enumeration values,
        // so the entries depend on the order of the enumerations.
        m_log.push_back("addNewForeignDevice(" + utf8(name) + ", " + utf8(driver) + ", " + std::to_string(alignment) +
                        ", " + std::to_string(minimum) + ", " + std::to_string(maximum) + ", " +
                        std::to_string(resolution) + ", " + std::to_string(direction) + ")");
        m_foreign.push_back(std::make_unique<RecordingForeignDevice>(m_log, name, driver, alignment, minimum, maximum,
                                                                     resolution, direction));
        return m_foreign.back().get();
    }
    Store::CalibrationData* addNewCalibrationData(const Base::String& name, const Base::String& type,
                                                  const Base::String& variant) override
    {
        m_log.push_back("addNewCalibrationData(" + utf8(name) + ", " + utf8(type) + ", " + utf8(variant) + ")");
        m_calibration.push_back(std::make_unique<RecordingCalibrationData>(m_log, name, type, variant));
        return m_calibration.back().get();
    }
    Store::CalibrationParameterSet* addNewParameterSet(const Base::String& name, const Base::String& description,
                                                       const Base::String& variant) override
    {
        m_log.push_back("addNewParameterSet(" + utf8(name) + ", " + utf8(description) + ", " + utf8(variant) + ")");
        m_sets.push_back(std::make_unique<RecordingParameterSet>(m_log, name, description, variant));
        // A second set with the same name replaces this entry. The earlier one stays owned by
        // m_sets, so pointers to it remain valid, but findSet and getParameterSets no longer reach
        // it.
        m_setsByName[name] = m_sets.back().get();
        return m_sets.back().get();
    }
    void addNewBoard(const Base::String& name, const Base::String& type) override
    {
        m_log.push_back("addNewBoard(" + utf8(name) + ", " + utf8(type) + ")");
        // The type has to start with a number, or std::stoul throws after the call has already
        // been logged. The number is the key: "7" is stored under 7, and a second board with the
        // same type replaces the name of the first.
        m_boards[static_cast<uint32_t>(std::stoul(utf8(type)))] = name;
    }
    // Appends to the vector without clearing it, so a caller should pass an empty one. The sets
    // remain owned by the instrument.
    void getImageSets(std::vector<Store::ImageSet*>& imageSets) override
    {
        for (const auto& imageSet : m_imageSets) {
            imageSets.push_back(imageSet.get());
        }
    }
    Store::ImageSet* addNewImageSet(const Base::String& name, const Base::String& boardType,
                                    const Base::String& ordinalNumber) override
    {
        m_log.push_back("addNewImageSet(" + utf8(name) + ", " + utf8(boardType) + ", " + utf8(ordinalNumber) + ")");
        m_imageSets.push_back(std::make_unique<RecordingImageSet>(m_log, name, boardType, ordinalNumber));
        return m_imageSets.back().get();
    }
    // The manufacturer is given before the description, the reverse of the constructor; the
    // assignments go by name, so each value still reaches its own parameter.
    void getInformation(Base::String& name, Base::String& version, Base::String& type, Base::String& manufacturer,
                        Base::String& description, Base::String& communication, Base::String& fileName) override
    {
        name = m_name;
        version = m_version;
        type = m_type;
        manufacturer = m_manufacturer;
        description = m_description;
        communication = m_communication;
        fileName = m_fileName;
    }
    bool hasPhysicalDevices() override { return !m_physical.empty(); }
    // The boards come out in ascending order of their number, whatever the order in which they
    // were added.
    void getBoardMap(std::map<uint32_t, Base::String>& boards) override { boards = m_boards; }
    void getPhysicalDevices(std::vector<Store::PhysicalDevice*>& devices) override
    {
        for (const auto& device : m_physical) {
            devices.push_back(device.get());
        }
    }
    bool hasForeignDevices() override { return !m_foreign.empty(); }
    void getForeignDevices(std::vector<Store::ForeignDevice*>& devices) override
    {
        for (const auto& device : m_foreign) {
            devices.push_back(device.get());
        }
    }
    bool hasCalibrationData() override { return !m_calibration.empty(); }
    void getCalibrationData(std::vector<Store::CalibrationData*>& data) override
    {
        for (const auto& item : m_calibration) {
            data.push_back(item.get());
        }
    }
    bool hasParameterSets() override { return !m_sets.empty(); }
    // Returns the instrument's own map, not a copy, so a change by the caller changes the
    // instrument. It is sorted by name, not by the order of adding.
    std::map<Base::String, Store::CalibrationParameterSet*>& getParameterSets() override { return m_setsByName; }

    // Gives null for an unknown name. The cast holds because addNewParameterSet enters recording
    // sets only.
    RecordingParameterSet* findSet(const Base::String& name) const
    {
        auto found = m_setsByName.find(name);
        return found == m_setsByName.end() ? nullptr : static_cast<RecordingParameterSet*>(found->second);
    }
    // Goes through the data in the order added, so the first of several with the same name is
    // found; null if there is none.
    RecordingCalibrationData* findCalibrationData(const Base::String& name) const
    {
        for (const auto& item : m_calibration) {
            Base::String itemName, type, variant;
            item->getInformation(itemName, type, variant);
            if (itemName == name) {
                return item.get();
            }
        }
        return nullptr;
    }
    // Devices are found by their position in the order added, starting at 0; a position past the
    // end throws std::out_of_range.
    RecordingPhysicalDevice* findPhysicalDevice(size_t index) const { return m_physical.at(index).get(); }

private:
    CallLog& m_log;
    Base::String m_name, m_version, m_type, m_description, m_manufacturer, m_communication, m_fileName;
    std::vector<std::unique_ptr<RecordingPhysicalDevice>> m_physical;
    std::vector<std::unique_ptr<RecordingForeignDevice>> m_foreign;
    std::vector<std::unique_ptr<RecordingCalibrationData>> m_calibration;
    std::vector<std::unique_ptr<RecordingParameterSet>> m_sets;
    // Points into m_sets and owns nothing; it serves the lookup by name.
    std::map<Base::String, Store::CalibrationParameterSet*> m_setsByName;
    std::map<uint32_t, Base::String> m_boards;
    std::vector<std::unique_ptr<RecordingImageSet>> m_imageSets;
};

// Makes recording instruments (or none), and writes each creation to the log with the file name
// relative to `folder` when it lies there.
class RecordingInstrumentFactory : public Store::InstrumentFactory {
public:
    // The log is kept by reference and has to outlive the factory and its instruments, while the
    // folder is copied.
    RecordingInstrumentFactory(CallLog& log, const std::string& folder) : m_log(log), m_folder(folder) { }
    virtual ~RecordingInstrumentFactory() = default;

    Store::Instrument* createInstrument(const Base::String& name, const Base::String& version, const Base::String& type,
                                        const Base::String& description, const Base::String& manufacturer,
                                        const Base::String& communication, const Base::String& fileName) override
    {
        std::string file = utf8(fileName);
        // Makes entries independent of where the temporary folder lies: with the folder
        // /t/Instruments, the file /t/Instruments/Main.xml is logged as "<folder>/Main.xml". The
        // comparison stops at the end of a shorter file name, so such a name is left as it is, and
        // an empty folder changes nothing.
        if (!m_folder.empty() && file.compare(0, m_folder.size(), m_folder) == 0) {
            file = "<folder>" + file.substr(m_folder.size());
        }
        m_log.push_back("createInstrument(" + utf8(name) + ", " + utf8(version) + ", " + utf8(type) + ", " +
                        utf8(description) + ", " + utf8(manufacturer) + ", " + utf8(communication) + ", " + file + ")");
        // Checked after logging, so a refused creation still shows in the log.
        if (returnNull) {
            return nullptr;
        }
        // The caller owns the new instrument; readBack and OrderedInstrument put it into a
        // unique_ptr.
        return new RecordingInstrument(m_log, name, version, type, description, manufacturer, communication, fileName);
    }

    // Set by a test that wants to see how a reader copes with a factory that makes nothing.
    bool returnNull = false;

private:
    CallLog& m_log;
    std::string m_folder;
};

#endif
