#ifndef TESTS_IGOROUT_IGOROUTTESTSUPPORT_H
#define TESTS_IGOROUT_IGOROUTTESTSUPPORT_H

// What the IgorOut test programs share: a configuration file of their own (so that a test can set
// the plug-in's keys), a setting that lives as long as a scope, and a fake session that counts the
// loads of bricklet contents and can fail a conversion.

#include "Support/ConfigurationFolder.h"
#include "Support/FakeSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace IgorOutTests {

using ScopedSetting = ::ScopedBoolSetting;

// Counts the loads of bricklet contents that are not given back, and throws from toPhysical for the
// bricklets named.
class CountingSession : public FakeSession {
public:
    void loadBrickletContents(void* bricklet, const int** data, int* count) override
    {
        ++m_loads;
        ++m_outstanding;
        FakeSession::loadBrickletContents(bricklet, data, count);
    }
    void unloadBrickletContents(void* bricklet) override
    {
        --m_outstanding;
        FakeSession::unloadBrickletContents(bricklet);
    }
    double toPhysical(int rawValue, void* bricklet) override
    {
        if (m_failingConversions.count(bricklet) != 0) {
            throw std::runtime_error("conversion failed");
        }
        return FakeSession::toPhysical(rawValue, bricklet);
    }

    void failConversion(void* bricklet) { m_failingConversions.insert(bricklet); }
    int getLoadCount() const { return m_loads; }
    int getOutstandingLoads() const { return m_outstanding; }

private:
    int m_loads = 0;
    int m_outstanding = 0;
    std::set<void*> m_failingConversions;
};

}  // namespace IgorOutTests

// Registers the configuration folder of a test program; use once per program.
#define IGOROUT_TEST_CONFIGURATION KESTRELLE_CONFIGURATION_FOLDER(igorOutConfiguration, "igorout")

#endif
