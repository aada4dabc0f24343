#ifndef BASE_DEVICENAME_H
#define BASE_DEVICENAME_H

#include "Base/Core/String.h"

namespace Base {

// A device name in the qualified form instrument:index:device (such as Instr:1:Z.Channel),
// with the name of its parent instrument.
class DeviceName {
public:
    // The name is qualified at once.
    DeviceName(String instrument, String name);
    explicit DeviceName(String instrument);

    void set(String name) { m_name = std::move(name); }
    String get() const { return m_name; }
    String getParentInstrument() const { return m_instrument; }
    // The device without instrument, index and suffix: "Z" of Instr:1:Z.Channel.
    String getNameOnly() const;
    // The name without the suffix: Instr:1:Z of Instr:1:Z.Channel.
    String getDeviceSpecifier() const;
    // Completes a short form: Z -> Instr:1:Z, 2:Z -> Instr:2:Z, Other:Z -> Other:1:Z;
    // a full name Other:3:Z makes Other the parent instrument.
    void qualify();

private:
    String m_name;
    String m_instrument;
};

}  // namespace Base

#endif
